#include "ZuTestEnvironment.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    zu::test::setUpTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}

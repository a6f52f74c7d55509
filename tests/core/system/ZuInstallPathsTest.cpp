#include <core/system/ZuInstallPaths.h>
#include "ZuTestProduct.h"
#include <core/system/ZuRegistry.h>

#include <gtest/gtest.h>

TEST (ZuInstallPathsTest, PathsFollowTheRecordedInstallFolder)
{
    struct Case
    {
        const char* installFolder; // nullptr: no value
        const char* manual;
        const char* presets;
    };

    const Case cases[] = {
        { "/opt/Tovian Audio/ZuTest", "/opt/Tovian Audio/ZuTest/ZuTestProduct Manual.pdf", "/opt/Tovian Audio/ZuTest/Presets" },
        { "/opt/Tovian Audio/ZuTest/", "/opt/Tovian Audio/ZuTest/ZuTestProduct Manual.pdf", "/opt/Tovian Audio/ZuTest/Presets" },
        { nullptr, "/ZuTestProduct Manual.pdf", "/Presets" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.installFolder != nullptr ? c.installFolder : "(none)");

        if (c.installFolder != nullptr)
        {
            ASSERT_TRUE (writeProductString (zu::test::testProduct(), "Install Folder", c.installFolder));
        }
        else
        {
            ASSERT_EQ (deleteProductValue (zu::test::testProduct(), "Install Folder"), 1);
        }

        EXPECT_EQ (getManualPath (zu::test::testProduct()), c.manual);
        EXPECT_EQ (getInstallSubfolder (zu::test::testProduct(), "Presets"), c.presets);
    }
}

// main() of the suites that open windows (label gui, run under xvfb-run -a):
// as ZuTestMain.cpp, with Xlib prepared for JUCE's threads first.

#include "ZuTestEnvironment.h"
#include "ZuXlib.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    zu::test::setUpTemporaryHome();
    zu::test::prepareXlibForThreads();
    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

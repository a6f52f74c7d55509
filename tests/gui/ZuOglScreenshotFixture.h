#pragma once

#include "ZuOglHarness.h"
#include "opengl/ZuOglTestChildren.h"

#include <gtest/gtest.h>

namespace zu::test
{

/**
    A window (Xvfb) with a root filled in the backdrop colour, for tests that
    capture what the toolkit draws on a real context. The window must go (and
    with it the render thread) before any component a test draws: tests
    declare a WindowClosesFirst after their components.

    Threads: the test's thread (the message thread).
*/
class ZuOglScreenshotFixture : public ::testing::Test
{
protected:
    static constexpr juce::uint32 backdropColour = 0xFF102040;

    ZuOglScreenshotFixture (int widthToUse, int heightToUse) : m_width (widthToUse), m_height (heightToUse) {}

    void SetUp() override
    {
        ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        harness = std::make_unique<ZuOglHarness> (m_width, m_height);
        harness->addChild (backdrop, { 0, 0, m_width, m_height });
    }

    void TearDown() override { harness.reset(); }

    /** Renders, lets fades run their 100 ms and hover overlays their frames,
        then captures (saved as <name>.png). */
    juce::Image settleAndCapture (const juce::String& name)
    {
        auto picture = harness->settleAndCapture (name);
        EXPECT_TRUE (picture.isValid()) << "no frame came for " << name;
        return picture;
    }

    /** Declared after a test's components: closes the window (and stops the
        render thread drawing them) before they are destroyed. */
    struct WindowClosesFirst
    {
        std::unique_ptr<ZuOglHarness>& harness;
        ~WindowClosesFirst() { harness.reset(); }
    };

    std::unique_ptr<ZuOglHarness> harness;
    FillChild backdrop { backdropColour };

private:
    int m_width, m_height;
};

} // namespace zu::test

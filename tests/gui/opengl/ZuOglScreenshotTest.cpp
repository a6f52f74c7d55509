// What the toolkit draws on a real context (Mesa under Xvfb): every picture
// checked here is saved under <build>/screenshots.

#include "ZuOglHarness.h"
#include "ZuOglTestChildren.h"

#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

#include <functional>

using namespace juce::gl;
using namespace zu::test;

namespace
{
constexpr juce::uint32 backdropColour = 0xFF102040;

bool isBackdrop (juce::Colour c) { return c.getARGB() == backdropColour; }

struct HideCase;

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        harness = std::make_unique<ZuOglHarness> (240, 160);
        harness->addChild (backdrop, { 0, 0, 240, 160 });
    }

    // The window goes (and with it the context) before any component it draws.
    void TearDown() override { harness.reset(); }

    /** Hides the window one way, changes what it shows, shows it again and
        checks the first frame back. */
    void hideThenShowAgain (const HideCase& hide);

    /** A component that lives until the window has gone. */
    template <typename Type, typename... Args>
    Type& make (Args&&... args)
    {
        auto component = std::make_unique<Type> (std::forward<Args> (args)...);
        auto& reference = *component;
        owned.push_back (std::move (component));
        return reference;
    }

    // What logging children write, up to their release when the window goes.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::unique_ptr<ZuOglHarness> harness;
    FillChild backdrop { backdropColour };
};

// Text in a chosen font at a fixed place, left-aligned.
class FontLine : public ZuOglChildComponent
{
public:
    FontLine (int slotToUse, const juce::String& textToDraw)
        : ZuOglChildComponent ("font line"), slot (slotToUse), text (textToDraw) {}

    void paintGL (juce::uint32) override
    {
        if (auto* font = getRoot()->getFont (slot))
            font->drawTextInColour (getLocalBounds(), text, 0xFFFFFFFF, 0);
    }

    int slot;
    juce::String text;
};

// Counts ink (pixels that are not backdrop) inside and outside an area.
std::pair<int, int> inkInsideAndOutside (const juce::Image& picture, juce::Rectangle<int> area, juce::Rectangle<int> around)
{
    int inside = 0, outside = 0;
    for (int y = around.getY(); y < around.getBottom(); ++y)
        for (int x = around.getX(); x < around.getRight(); ++x)
            if (! isBackdrop (picture.getPixelAt (x, y)))
                ++(area.contains (x, y) ? inside : outside);
    return { inside, outside };
}
} // namespace

TEST_F (ScreenshotTest, TheDefaultContextIsACompatibilityProfileAndAFrameLeavesNoGlError)
{
    std::string version;
    std::atomic<GLenum> error { GL_INVALID_VALUE };
    harness->getEditor().setFrameHook ([&] { error = ZuOglFunctions::current().glGetError(); });
    ASSERT_TRUE (harness->startRendering());
    harness->runOnRenderThread ([&] { version = reinterpret_cast<const char*> (ZuOglFunctions::current().glGetString (GL_VERSION)); });

    EXPECT_NE (version.find ("Compatibility Profile"), std::string::npos) << version;
    ASSERT_TRUE (harness->waitForFrames (2));
    EXPECT_EQ (error.load(), (GLenum) GL_NO_ERROR);
    harness->getEditor().setFrameHook ({});
}

TEST_F (ScreenshotTest, PixelZeroIsTheTopLeftCorner)
{
    auto& red = make<FillChild> (0xFFFF0000u);
    harness->addChild (red, { 0, 0, 10, 10 });
    ASSERT_TRUE (harness->startRendering());

    const auto picture = harness->capture ("top-left-red");
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getPixelAt (0, 0).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (picture.getPixelAt (9, 9).getARGB(), 0xFFFF0000u);
    EXPECT_TRUE (isBackdrop (picture.getPixelAt (10, 10)));
    EXPECT_TRUE (isBackdrop (picture.getPixelAt (0, 159))) << "not flipped to the bottom";
    EXPECT_TRUE (isBackdrop (picture.getPixelAt (239, 0)));
}

TEST_F (ScreenshotTest, ImageRowZeroIsDrawnOnTop)
{
    // Row 0 red, the rest blue, drawn 10 times larger without smoothing.
    auto& picture = make<TextureChild>();
    juce::Image image (juce::Image::RGB, 4, 4, false);
    image.clear (image.getBounds(), juce::Colours::blue);
    image.clear ({ 0, 0, 4, 1 }, juce::Colours::red);
    picture.texture.setSmooth (false);
    picture.texture.setImage (image);
    harness->addChild (picture, { 20, 30, 40, 40 });
    ASSERT_TRUE (harness->startRendering());

    const auto shot = harness->capture ("image-row-zero-on-top");
    EXPECT_EQ (shot.getPixelAt (25, 31).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (shot.getPixelAt (55, 39).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (shot.getPixelAt (25, 45).getARGB(), 0xFF0000FFu);
    EXPECT_EQ (shot.getPixelAt (55, 69).getARGB(), 0xFF0000FFu);
    EXPECT_TRUE (isBackdrop (shot.getPixelAt (25, 29)));
}

TEST_F (ScreenshotTest, TheLetterAInksOnlyItsGlyphBox)
{
    auto& line = make<FontLine> ((int) ZuOglComponent::fontText28, juce::String ("A"));
    harness->addChild (line, { 50, 40, 100, 40 });
    ASSERT_TRUE (harness->startRendering());

    const auto shot = harness->capture ("letter-A-in-its-box");
    const auto& metrics = ZuOglComponent::getFontMetrics (ZuOglComponent::fontText28);
    const int top = 40 + (40 - metrics.getLineHeight()) / 2;
    const juce::Rectangle<int> box (50, top, metrics.getWidth ('A'), metrics.getLineHeight());

    const auto [inside, outside] = inkInsideAndOutside (shot, box, box.expanded (12));
    EXPECT_GT (inside, 40) << "the A is drawn";
    EXPECT_EQ (outside, 0) << "nothing outside " << box.toString();
}

TEST_F (ScreenshotTest, AllNineSizesDrawTheirLines)
{
    harness.reset();
    harness = std::make_unique<ZuOglHarness> (420, 200);
    harness->addChild (make<FillChild> (backdropColour), { 0, 0, 420, 200 });

    std::vector<FontLine*> lines;
    int y = 0;
    for (int slot = 0; slot < ZuOglComponent::numFonts; ++slot)
    {
        const int size = ZuOglComponent::getFontPixelSize (slot);
        lines.push_back (&make<FontLine> (slot, juce::String (size) + juce::String::fromUTF8 (" px Fox \xc3\x84\xc3\xa9\xc3\xb8 \xd0\x96\xd0\xb8 0123 #%&")));
        harness->addChild (*lines.back(), { 2, y, 416, size + 1 });
        y += size + 1;
    }
    ASSERT_TRUE (harness->startRendering());

    const auto shot = harness->capture ("all-nine-sizes");
    y = 0;
    for (int slot = 0; slot < ZuOglComponent::numFonts; ++slot)
    {
        const int lineHeight = ZuOglComponent::getFontPixelSize (slot) + 1;
        SCOPED_TRACE (lineHeight);
        const juce::Rectangle<int> band (2, y, 416, lineHeight);
        const auto [ink, spill] = inkInsideAndOutside (shot, band, band);
        EXPECT_GT (ink, 20 * lineHeight) << "ink in every line";
        (void) spill;
        const auto width = harness->getRoot().getFont (slot)->getTextWidth (lines[(size_t) slot]->text);
        ASSERT_LT (width, 400);
        EXPECT_TRUE (isBackdrop (shot.getPixelAt (2 + width + 1, y + lineHeight / 2))) << "nothing after the text";
        y += lineHeight;
    }
}

TEST_F (ScreenshotTest, FramesAreSkippedWhileTheRenderLockIsHeldAndTheNextOneGetsAllTheTime)
{
    auto& child = make<LoggingChild> (juce::String ("timed"), log);
    harness->addChild (child, { 0, 0, 10, 10 });
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (2));

    auto& root = harness->getRoot();
    juce::uint64 drawnWhileHeld = 0;
    {
        const juce::ScopedLock lock (root.getRenderLock());
        const auto skipped = root.getNumFramesSkipped();
        const auto drawn = root.getNumFramesDrawn();
        harness->getClock().advanceMilliseconds (700.0);
        EXPECT_TRUE (ZuOglHarness::pumpUntil ([&] { return root.getNumFramesSkipped() >= skipped + 3; }));
        drawnWhileHeld = root.getNumFramesDrawn() - drawn;
        child.elapsed.clear();
    }
    EXPECT_EQ (drawnWhileHeld, 0u);

    ASSERT_TRUE (harness->waitForFrames (2));
    const juce::ScopedLock lock (root.getRenderLock());
    ASSERT_GE (child.elapsed.size(), 2u);
    EXPECT_EQ (child.elapsed[0], 700u) << "all the time the skipped frames did not draw";
    EXPECT_EQ (child.elapsed[1], 0u);
}

TEST_F (ScreenshotTest, AResizeUploadsTexturesAgainAndDrawsAtTheNewSize)
{
    auto& picture = make<TextureChild>();
    juce::Image image (juce::Image::RGB, 2, 2, false);
    image.clear (image.getBounds(), juce::Colours::yellow);
    picture.texture.setImage (image);
    harness->addChild (picture, { 0, 0, 20, 20 });
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (2));
    EXPECT_EQ (picture.texture.getUploadCount(), 1);

    harness->getEditor().setSize (300, 200);
    {
        const juce::ScopedLock lock (harness->getRoot().getRenderLock());
        backdrop.setBounds (0, 0, 300, 200);
        picture.setBounds (280, 180, 20, 20);
    }
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return picture.texture.getUploadCount() == 2; }));

    const auto shot = harness->capture ("after-resize");
    ASSERT_EQ (shot.getWidth(), 300);
    EXPECT_EQ (shot.getPixelAt (290, 190).getARGB(), 0xFFFFFF00u) << "the bottom-right corner of the larger window";
    EXPECT_TRUE (isBackdrop (shot.getPixelAt (279, 179)));
}

TEST_F (ScreenshotTest, ClosingTheContextEmptiesTheRegistry)
{
    auto& picture = make<TextureChild>();
    picture.texture.setImage (juce::Image (juce::Image::ARGB, 4, 4, true));
    harness->addChild (picture, { 0, 0, 4, 4 });
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (2));
    ASSERT_GT (harness->getRoot().getNumRegisteredTextures(), 0);
    ASSERT_NE (picture.texture.getTextureName(), 0u);

    harness->getRoot().detachContext();
    EXPECT_EQ (harness->getRoot().getNumRegisteredTextures(), 0);
    EXPECT_EQ (picture.texture.getTextureName(), 0u);
    EXPECT_EQ (harness->getRoot().getFont (ZuOglComponent::fontText14)->getTexture().getTextureName(), 0u);
}

namespace
{
// Hiding and showing a window as hosts do; the first frame back is captured.
struct HideCase
{
    const char* fileName;
    std::function<void (juce::Component& window, bool show)> setShown;
    bool renderCallbacksGoOn; // JUCE keeps calling the renderer while hidden
};
} // namespace

void ScreenshotTest::hideThenShowAgain (const HideCase& hide)
{
    auto& child = make<LoggingChild> (juce::String ("timed"), log);
    harness->addChild (child, { 0, 0, 10, 10 });
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (2));

    auto& root = harness->getRoot();
    auto& window = harness->getEditor();
    hide.setShown (window, false);
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! root.getFramePacer().isOnScreen(); }));

    const auto offScreen = root.getNumFramesOffScreen();
    if (hide.renderCallbacksGoOn)
    {
        // Two callbacks off screen: a frame under way when the window went is done.
        ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return root.getNumFramesOffScreen() >= offScreen + 2; }));
    }
    const auto drawn = root.getNumFramesDrawn();
    {
        // What changes while nobody looks: a colour, and five seconds of the clock.
        const juce::ScopedLock lock (root.getRenderLock());
        backdrop.colour = 0xFF20A040;
        child.elapsed.clear();
    }
    harness->getClock().advanceMilliseconds (5000.0);
    if (hide.renderCallbacksGoOn)
    {
        ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return root.getNumFramesOffScreen() >= offScreen + 8; }));
    }
    EXPECT_EQ (root.getNumFramesDrawn(), drawn) << "nothing drawn while hidden";

    hide.setShown (window, true);
    const auto shot = harness->capture (juce::String ("shown-again-") + hide.fileName);
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getPixelAt (120, 80).getARGB(), 0xFF20A040u) << "the present colour";
    const juce::ScopedLock lock (root.getRenderLock());
    ASSERT_FALSE (child.elapsed.empty());
    EXPECT_EQ (child.elapsed.front(), 5000u) << "the first frame back covers all the time hidden";
}

TEST_F (ScreenshotTest, AWindowItsHostUnmapsDrawsNothingAndItsFirstFrameBackShowsThePresent)
{
    // The host unmaps its window and keeps the editor: JUCE sees nothing.
    hideThenShowAgain ({ "unmapped", [] (juce::Component& w, bool show) { w.getPeer()->setVisible (show); }, true });
}

TEST_F (ScreenshotTest, AHiddenEditorsFirstFrameBackShowsThePresent)
{
    // The editor itself hidden: JUCE detaches the context, and attaches a new one on show.
    hideThenShowAgain ({ "editor-hidden", [] (juce::Component& w, bool show) { w.setVisible (show); }, false });
}

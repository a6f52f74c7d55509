// The gallery under Xvfb: the pieces the framework carries, in one editor on
// the test processor, driven with mouse events that the editor's own hit
// test delivers. Every picture checked here is saved under <build>/screenshots.

#include "ZuGalleryColourPickerPage.h"
#include "ZuGalleryEditor.h"
#include "ZuGalleryImmersivePage.h"
#include "ZuPictureProbes.h"

#include <gui/widgets/ZuJuceColourPalette.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// The gallery window's size in pixels. Sizes asserted later (the display's 368 square, the
// picker's x of 280) are worked out from these.
constexpr int editorWidth = 640, editorHeight = 400;
// Multiplying by this turns degrees into radians for std::sin and std::cos in the immersive test.
constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // The tolerance of 3 absorbs rounding in the GL blend and capture. On failure, both colours go
    // into the gtest message so the log shows what was drawn.
    if (isNear (actual, expected.getARGB(), 3))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

/** A translucent colour over an opaque one. */
juce::Colour over (juce::Colour top, juce::Colour under)
{
    // interpolatedWith moves from under toward the opaque top by the top's alpha. For example,
    // black at alpha 0.5 over 0xFF808080 gives about 0xFF404040, the colour expected where the
    // dimming covers the page.
    return under.interpolatedWith (top.withAlpha (1.0f), top.getFloatAlpha());
}

/** Red, green and blue summed over a square, and the brightest of them. */
struct ColourSum
{
    // Each total is the sum of one channel's per-pixel increases over the square.
    int red = 0, green = 0, blue = 0;
    // The largest single-channel increase at any one pixel. It shows whether anything bright was
    // added, even when the totals are spread thin.
    int brightest = 0;
};

/** What the second picture adds to the first around a point (channels that fell count 0). */
ColourSum addedAround (const juce::Image& before, const juce::Image& after, juce::Point<int> centre, int halfSide)
{
    // The square is 2 * halfSide + 1 pixels wide. With halfSide 4 that is 9 x 9 = 81 pixels,
    // centred on the point.
    ColourSum sum;
    for (int y = centre.y - halfSide; y <= centre.y + halfSide; ++y)
        for (int x = centre.x - halfSide; x <= centre.x + halfSide; ++x)
        {
            const auto a = before.getPixelAt (x, y), b = after.getPixelAt (x, y);
            // Clamping at 0 keeps a pixel that grew darker from cancelling one that grew brighter.
            // Only added light is counted.
            const int red = juce::jmax (0, b.getRed() - a.getRed());
            const int green = juce::jmax (0, b.getGreen() - a.getGreen());
            const int blue = juce::jmax (0, b.getBlue() - a.getBlue());
            sum.red += red;
            sum.green += green;
            sum.blue += blue;
            sum.brightest = juce::jmax (sum.brightest, red, green, blue);
        }
    return sum;
}

class ZuGalleryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp skips the test body, so a missing display fails with this hint and
        // nothing else runs.
        ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        window = std::make_unique<ZuGalleryWindow> (editorWidth, editorHeight);
        // The pages are added colour picker first, then immersive. getPageNames reports them in
        // that order, as the first test expects. The raw pointers refer to pages the gallery now
        // holds, and they stay valid only until TearDown destroys the window.
        colourPage = &gallery().addPage (std::make_unique<ZuGalleryColourPickerPage>());
        immersivePage = &gallery().addPage (std::make_unique<ZuGalleryImmersivePage>());
    }

    void TearDown() override { window.reset(); }

    ZuGalleryEditor& gallery() { return window->getGallery(); }
    // Reads the value stored in the processor's parameter record, which is what a choice in the
    // picker must change.
    float colourValue() { return window->getProcessor().getParameterRecord (ZuGalleryColourPickerPage::colourParameterId).value; }

    juce::Image settleAndCapture (const juce::String& name) { return window->settleAndCapture (name); }

    std::unique_ptr<ZuGalleryWindow> window;
    ZuGalleryColourPickerPage* colourPage = nullptr;
    ZuGalleryImmersivePage* immersivePage = nullptr;
};
} // namespace

TEST_F (ZuGalleryTest, PagesShowOneAtATimeByNameAndFollowTheEditor)
{
    EXPECT_EQ (gallery().getPageNames(), juce::StringArray ({ "colour picker", "immersive" }));
    // No page is shown until showPage is called, even though both have been added.
    EXPECT_EQ (gallery().getShownPage(), nullptr);
    EXPECT_FALSE (colourPage->isVisible() || immersivePage->isVisible()) << "pages come hidden";

    const auto swatchCentre = ZuGalleryColourPickerPage::getTriggerBounds().getCentre();
    auto& trigger = colourPage->getTrigger();

    ASSERT_TRUE (gallery().showPage ("colour picker"));
    EXPECT_EQ (gallery().getShownPage(), colourPage);
    EXPECT_TRUE (colourPage->isVisible());
    EXPECT_FALSE (immersivePage->isVisible());
    // The shown page fills the editor's whole local area.
    EXPECT_EQ (colourPage->getBounds(), gallery().getLocalBounds());
    EXPECT_EQ (trigger.getEditor(), &gallery()) << "pieces get the page's editor";
    // componentAt goes through the editor's hit test, so this proves the swatch receives clicks at
    // its centre.
    EXPECT_EQ (window->componentAt (swatchCentre), &trigger);

    // An unknown name keeps the shown page.
    EXPECT_FALSE (gallery().showPage ("no such page"));
    EXPECT_EQ (gallery().getShownPage(), colourPage);
    EXPECT_TRUE (colourPage->isVisible());

    // Leaving a page closes what it opened over the editor.
    EXPECT_EQ (window->clickAt (swatchCentre), &trigger);
    ASSERT_TRUE (trigger.isPopupOpen());
    ASSERT_TRUE (gallery().showPage ("immersive"));
    EXPECT_FALSE (trigger.isPopupOpen());
    EXPECT_FALSE (trigger.getPopupBackground().isVisible());
    EXPECT_FALSE (colourPage->isVisible());
    // Once the colour page is hidden, the immersive display lies under the old swatch centre and
    // takes the hit instead.
    EXPECT_EQ (window->componentAt (swatchCentre), &immersivePage->getDisplay()) << "the hidden swatch takes no clicks";
    // The display is a square of the editor's height less 16 on each side: 400 - 32 = 368. At a
    // height of 300 it becomes 300 - 32 = 268.
    EXPECT_EQ (immersivePage->getDisplay().getBounds(), juce::Rectangle<int> (16, 16, 368, 368));

    // The shown page follows the editor's size, the hidden one waits for its turn.
    gallery().setSize (800, 300);
    EXPECT_EQ (immersivePage->getBounds(), juce::Rectangle<int> (0, 0, 800, 300));
    EXPECT_EQ (immersivePage->getDisplay().getBounds(), juce::Rectangle<int> (16, 16, 268, 268));
    ASSERT_TRUE (gallery().showPage ("colour picker"));
    EXPECT_EQ (colourPage->getBounds(), juce::Rectangle<int> (0, 0, 800, 300));
    // The trigger's placed position is the picker area's top-left corner: the right edge less 24
    // less the picker's width of 336. At 640 wide that gives 280, which matches the picker bounds
    // asserted in the next test.
    EXPECT_EQ (trigger.getPlacedPosition(), juce::Point<int> (800 - 24 - 336, 72)) << "placed from the new right edge";
}

TEST_F (ZuGalleryTest, TheColourPickerOpensHoversAndSetsTheParameterThroughTheEditor)
{
    auto& trigger = colourPage->getTrigger();
    const auto swatchCentre = ZuGalleryColourPickerPage::getTriggerBounds().getCentre();
    const auto backdrop = juce::Colour (ZuGalleryPage::backdropColour);
    // Values map to palette indices in thousandths. So 0.5 is index 500 here, and 0.043 is index
    // 43 below.
    const auto startColour = paletteColourForValue (0.5f); // the parameter's default: index 500
    ASSERT_TRUE (gallery().showPage (ZuGalleryColourPickerPage::pageName));

    const auto closed = settleAndCapture ("gallery-colour-closed");
    ASSERT_TRUE (closed.isValid());
    EXPECT_TRUE (near (closed.getPixelAt (swatchCentre.x, swatchCentre.y), startColour)) << "the swatch shows the parameter";
    // (400, 200) lies away from the swatch, so it shows the bare page backdrop.
    EXPECT_TRUE (near (closed.getPixelAt (400, 200), backdrop));

    // A press on the swatch opens the grid over the dimmed editor.
    EXPECT_EQ (window->clickAt (swatchCentre), &trigger);
    ASSERT_TRUE (trigger.isPopupOpen());
    auto* picker = trigger.getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (picker->getBounds(), colourPage->getPickerArea());
    EXPECT_EQ (picker->getBounds(), juce::Rectangle<int> (280, 72, 336, 240));
    // The grid's cell bounds are only valid after frames have been drawn, so the hover and cell
    // lookups below must wait for them.
    ASSERT_TRUE (window->waitForFrames (2)); // a frame lays the grid out

    // Hover over cell (20, 12); the selection sits on index 500: column 32, row 13.
    const auto& grid = picker->getGrid();
    EXPECT_EQ (window->moveTo (colourPage->getSwatchInEditor (20, 12).getCentre()), picker);
    const auto open = settleAndCapture ("gallery-colour-picker-hover");
    ASSERT_TRUE (open.isValid());
    // Cell bounds are local to the picker, so the picker's position is added to read the
    // editor-sized capture.
    const auto inPicker = [&] (juce::Point<int> p) { return open.getPixelAt (picker->getX() + p.x, picker->getY() + p.y); };

    const auto dim = juce::Colour (ZuJucePopUpTriggerButton::backgroundColour);
    // The popup background dims the page, so the backdrop is expected with the dim colour laid
    // over it.
    EXPECT_TRUE (near (open.getPixelAt (400, 360), over (dim, backdrop))) << "the dimmed page";
    EXPECT_TRUE (near (open.getPixelAt (swatchCentre.x, swatchCentre.y), over (dim, startColour))) << "the dimmed swatch";
    // These cells cover both ends of the first row, the hovered cell and (35, 16). Each must show
    // the palette colour for its index.
    for (const auto cell : { juce::Point<int> (0, 0), juce::Point<int> (7, 1), juce::Point<int> (35, 0), juce::Point<int> (20, 12), juce::Point<int> (35, 16) })
    {
        const auto centre = colourPage->getSwatchInEditor (cell.x, cell.y).getCentre();
        EXPECT_TRUE (near (open.getPixelAt (centre.x, centre.y), paletteColourForIndex (grid.cellIndex (cell.x, cell.y)))) << "swatch " << cell.toString();
    }
    // Sampling 4 pixels along a cell's top edge finds its outline: white for the selected cell,
    // mid-grey for the hovered one.
    EXPECT_TRUE (near (inPicker (grid.getCellBounds (32, 13).getPosition() + juce::Point<int> (4, 0)), juce::Colours::white)) << "the selection";
    EXPECT_TRUE (near (inPicker (grid.getCellBounds (20, 12).getPosition() + juce::Point<int> (4, 0)), juce::Colour (0xFF808080))) << "the hover";
    // The neighbour to the left must lack the hover grey, so the hover marks exactly one cell.
    EXPECT_FALSE (near (inPicker (grid.getCellBounds (19, 12).getPosition() + juce::Point<int> (4, 0)), juce::Colour (0xFF808080))) << "one cell only";

    // The swatch lies under the dimming now: a press there closes without choosing.
    EXPECT_EQ (window->clickAt (swatchCentre), &trigger.getPopupBackground());
    EXPECT_FALSE (trigger.isPopupOpen());
    EXPECT_FALSE (picker->isVisible());
    // An exact comparison is valid because nothing was written: the default 0.5 is still in place.
    EXPECT_EQ (colourValue(), 0.5f);

    // Opened again, a press on cell (7, 1) chooses palette index 43 and closes.
    EXPECT_EQ (window->clickAt (swatchCentre), &trigger);
    ASSERT_TRUE (window->waitForFrames (2));
    EXPECT_EQ (window->clickAt (colourPage->getSwatchInEditor (7, 1).getCentre()), picker);
    // Cell (7, 1) is index 43, and 43 / 1000 = 0.043.
    EXPECT_FLOAT_EQ (colourValue(), 0.043f);
    EXPECT_FALSE (trigger.isPopupOpen());
    EXPECT_FALSE (picker->isVisible());

    const auto picked = settleAndCapture ("gallery-colour-picked");
    ASSERT_TRUE (picked.isValid());
    EXPECT_TRUE (near (picked.getPixelAt (swatchCentre.x, swatchCentre.y), paletteColourForIndex (43))) << "the swatch recoloured";
    EXPECT_TRUE (near (picked.getPixelAt (400, 200), backdrop)) << "grid and dimming gone";
    EXPECT_TRUE (near (picked.getPixelAt (400, 360), backdrop));

    // The choice was one undoable step of the editor: undo brings the old colour back.
    EXPECT_TRUE (window->getProcessor().undo());
    EXPECT_EQ (colourValue(), 0.5f);
    const auto undone = settleAndCapture ("gallery-colour-undone");
    ASSERT_TRUE (undone.isValid());
    EXPECT_TRUE (near (undone.getPixelAt (swatchCentre.x, swatchCentre.y), startColour));
}

TEST_F (ZuGalleryTest, TheFiveOneCircleThenAHazeFromTheFixedSpectrumThenTheNextPageDrawsTrue)
{
    auto& display = immersivePage->getDisplay();
    ASSERT_TRUE (gallery().showPage (ZuGalleryImmersivePage::pageName));

    // Silence: the disc, its rings and the five spokes.
    const auto circle = settleAndCapture ("gallery-immersive-5_1-circle");
    ASSERT_TRUE (circle.isValid());
    // The display's position in the editor plus its own local centre gives the disc's centre in
    // capture coordinates.
    const auto centre = display.getPosition().toFloat() + juce::Point<float> (display.getCentreX(), display.getCentreY());
    const float radius = display.getRadius();
    // Angles run clockwise from straight up: x follows sin and y follows -cos, because screen y
    // grows downward. Distance is a fraction of the radius. For example, at (90, 0.5) is half the
    // radius to the right of the centre.
    const auto at = [&] (float angleDegrees, float distance) { return (centre + juce::Point<float> (std::sin (angleDegrees * degrees), -std::cos (angleDegrees * degrees)) * distance * radius).toInt(); };

    // At 150 degrees and 0.62 of the radius, the point falls between the 120-degree spoke and
    // straight down, and between the 0.5 and 0.75 rings. No line passes through it.
    EXPECT_LT (brightestAround (circle, at (150.0f, 0.62f), 2), 8) << "black between rings and spokes";
    for (const float ring : { 0.25f, 0.5f, 0.75f })
        EXPECT_GT (brightestAround (circle, at (180.0f, ring), 1), 0x14) << "ring " << ring;
    // There are five spokes, one per speaker direction. brightestAround must exceed 0x14 on each
    // of them.
    for (const float spoke : { -120.0f, -30.0f, 0.0f, 30.0f, 120.0f })
        EXPECT_GT (brightestAround (circle, at (spoke, 0.62f), 1), 0x14) << "spoke at " << spoke;
    EXPECT_LT (brightestAround (circle, at (180.0f, 0.62f), 2), 8) << "no spoke behind: the LFE has none";
    EXPECT_TRUE (near (circle.getPixelAt (8, 8), juce::Colour (ZuGalleryPage::backdropColour))) << "the page around the display";
    EXPECT_TRUE (near (circle.getPixelAt (500, 200), juce::Colour (ZuGalleryPage::backdropColour)));

    // The fixed spectrum: R half the radius out at 30 degrees in its own
    // blue, Ls 0.3 out at -120 degrees in its orange, nothing elsewhere.
    immersivePage->publishFixedSpectrum();
    // Forty frames give the published spectrum time to build up its haze before the picture is
    // taken.
    ASSERT_TRUE (window->waitForFrames (40));
    const auto haze = settleAndCapture ("gallery-immersive-5_1-haze");
    ASSERT_TRUE (haze.isValid());

    // Sampling 9 x 9 squares at the two sources' positions and at two empty directions lets the
    // empty ones act as controls.
    const auto right = addedAround (circle, haze, at (30.0f, 0.5f), 4);
    const auto leftSurround = addedAround (circle, haze, at (-120.0f, 0.3f), 4);
    const auto elsewhere = addedAround (circle, haze, at (90.0f, 0.5f), 4);
    const auto behind = addedAround (circle, haze, at (180.0f, 0.5f), 4);
    EXPECT_GT (right.brightest, 60) << "the haze of R";
    EXPECT_GT (right.blue, 2 * right.red) << "in R's blue";
    EXPECT_GT (leftSurround.brightest, 40) << "the haze of Ls";
    EXPECT_GT (leftSurround.red, 2 * leftSurround.blue) << "in Ls's orange";
    // R is published 20 dB louder than Ls, so its haze must be the brighter of the two.
    EXPECT_GT (right.brightest, leftSurround.brightest) << "0 dB over -20 dB";
    EXPECT_LT (elsewhere.brightest, 10) << "nothing to the right side";
    EXPECT_LT (behind.brightest, 10) << "nothing behind";
    EXPECT_TRUE (near (haze.getPixelAt (8, 8), juce::Colour (ZuGalleryPage::backdropColour))) << "the target is drawn only over the display";

    // The next page draws in its true colours: the display's off-screen
    // target and additive blend stay inside its own frames.
    ASSERT_TRUE (gallery().showPage (ZuGalleryColourPickerPage::pageName));
    const auto next = settleAndCapture ("gallery-immersive-then-colour-page");
    ASSERT_TRUE (next.isValid());
    const auto swatchCentre = ZuGalleryColourPickerPage::getTriggerBounds().getCentre();
    EXPECT_TRUE (near (next.getPixelAt (swatchCentre.x, swatchCentre.y), paletteColourForValue (0.5f)));
    EXPECT_TRUE (near (next.getPixelAt (8, 8), juce::Colour (ZuGalleryPage::backdropColour)));
    // The display's centre is converted to editor coordinates. With the colour page shown, only
    // the backdrop may appear there.
    EXPECT_TRUE (near (next.getPixelAt (display.getX() + (int) display.getCentreX(), display.getY() + (int) display.getCentreY()), juce::Colour (ZuGalleryPage::backdropColour))) << "no haze left where the display was";
}

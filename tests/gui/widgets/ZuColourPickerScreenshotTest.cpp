// The colour picker as drawn on a real context (Mesa under Xvfb) and by its
// software paint; every picture checked here is saved under <build>/screenshots.

#include "ZuControlTestSupport.h"
#include "ZuOglScreenshotFixture.h"

#include <gui/widgets/ZuJuceColourPalette.h>
#include <gui/widgets/ZuJuceColourPicker.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
::testing::AssertionResult isColour (juce::Colour actual, juce::uint32 expected)
{
    // Each channel may be off by one step, so that the GL pipeline's rounding does not fail a
    // match; alpha is never compared.
    const juce::Colour wanted (expected);
    if (std::abs (actual.getRed() - wanted.getRed()) <= 1 && std::abs (actual.getGreen() - wanted.getGreen()) <= 1 && std::abs (actual.getBlue() - wanted.getBlue()) <= 1)
        return ::testing::AssertionSuccess();
    // The message prints both colours without alpha, so a failure can be read against the saved
    // screenshot.
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << wanted.toDisplayString (false);
}

class ColourScreenshotTest : public ZuOglScreenshotFixture
{
protected:
    // The 320 × 220 frame is larger than the 300 × 200 picker placed at (10, 10), which leaves a
    // border of backdrop around it.
    ColourScreenshotTest() : ZuOglScreenshotFixture (320, 220) {}

    /** Swatch centres show their palette colours; the hovered cell is
        outlined in grey, the selected one in white; the gaps show the
        background. The picker's origin is at origin in the picture. */
    static void checkPicture (const juce::Image& picture, ZuJuceColourPicker& picker, juce::Point<int> origin, juce::Point<int> hovered, juce::Point<int> selected)
    {
        auto& grid = picker.getGrid();
        const auto at = [&] (juce::Point<int> p) { return picture.getPixelAt (origin.x + p.x, origin.y + p.y); };
        // Every cell's swatch centre must show the palette entry of its grid index; the ASSERT
        // returns from checkPicture at the first mismatch instead of reporting every cell.
        for (int row = 0; row < grid.getRows(); ++row)
            for (int column = 0; column < grid.getColumns(); ++column)
                ASSERT_TRUE (isColour (at (grid.getSwatchBounds (column, row).getCentre()), paletteColourForIndex (grid.cellIndex (column, row)).getARGB())) << column << "/" << row;

        const auto hoveredCell = grid.getCellBounds (hovered.x, hovered.y);
        const auto selectedCell = grid.getCellBounds (selected.x, selected.y);
        // The hovered cell's top-left pixel belongs to the outer outline, and one pixel right and
        // five down is on the inner one; both are expected in the hover grey.
        EXPECT_TRUE (isColour (at (hoveredCell.getPosition()), ZuJuceColourGridFilter::hoverColour)) << "the outer outline's corner";
        EXPECT_TRUE (isColour (at (hoveredCell.getPosition() + juce::Point<int> (1, 5)), ZuJuceColourGridFilter::hoverColour)) << "the inner outline";
        // A point on the selected cell's top edge, and one pixel past its bottom-right corner,
        // must both be the selection white.
        EXPECT_TRUE (isColour (at (selectedCell.getPosition() + juce::Point<int> (4, 0)), ZuJuceColourGridFilter::selectionColour));
        EXPECT_TRUE (isColour (at (selectedCell.getBottomRight() + juce::Point<int> (1, 1)), ZuJuceColourGridFilter::selectionColour)) << "the outer outline reaches a pixel past the cell";

        // The bottom-left cell is neither hovered nor selected in either test, so its top gap must
        // show the picker background.
        const auto plainCell = grid.getCellBounds (0, grid.getRows() - 1);
        EXPECT_TRUE (isColour (at (plainCell.getPosition() + juce::Point<int> (4, 0)), ZuJuceColourPicker::backgroundColour)) << "the gap of an unmarked cell";
        // (1, 1) lies in the margin before the first cell, which the background fills.
        EXPECT_TRUE (isColour (at ({ 1, 1 }), ZuJuceColourPicker::backgroundColour));
    }
};
} // namespace

TEST_F (ColourScreenshotTest, TheGridWithHoverAndSelection)
{
    ZuJuceColourPicker picker ("picker", 36, 17);
    harness->addChild (picker, { 10, 10, 300, 200 });
    WindowClosesFirst closesFirst { harness };

    // 0.043 is index 43 of the 36-column palette: 43 mod 36 = 7, 43 / 36 = 1, hence cell (7, 1) in
    // this full grid.
    picker.setValue (0.043f, false); // (7, 1)
    const auto& grid = picker.getGrid();
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (2)); // laid out
    // Cell (20, 12)'s centre, in picker coordinates, is read only after the two frames, because
    // the cell bounds exist only once the grid is laid out.
    const auto hoverPoint = grid.getCellBounds (20, 12).getCentre();
    // mouseMove is called directly, so the hover needs no real pointer under the virtual display.
    picker.mouseMove (mouseEventAt (picker, hoverPoint.toFloat()));

    const auto picture = settleAndCapture ("colour-picker-hover-selection");
    ASSERT_TRUE (picture.isValid());
    checkPicture (picture, picker, { 10, 10 }, { 20, 12 }, { 7, 1 });
    EXPECT_TRUE (isColour (picture.getPixelAt (5, 5), backdropColour)) << "nothing outside the picker";

    // Disabled: the whole picker under the dark cover.
    picker.setEnabled (false);
    const auto dimmed = settleAndCapture ("colour-picker-disabled");
    // The expected disabled swatch is palette entry 0 moved 60% toward black, the darkening the
    // cover is expected to give.
    const auto swatch = juce::Colour (paletteColourForIndex (0)).interpolatedWith (juce::Colours::black, 0.6f);
    EXPECT_TRUE (isColour (dimmed.getPixelAt (10 + grid.getSwatchBounds (0, 0).getCentreX(), 10 + grid.getSwatchBounds (0, 0).getCentreY()), swatch.getARGB()));
}

TEST_F (ColourScreenshotTest, TheSoftwarePaintDrawsTheSamePicture)
{
    ZuJuceColourPicker picker ("picker", 12, 6);
    picker.setSize (300, 200);
    picker.setValue (0.043f, false); // palette (7, 1): grid column 3 (palette 9), row 1 (palette 2)
    picker.mouseMove (mouseEventAt (picker, { 150.0f, 150.0f }));

    // The picker paints into a cleared ARGB image in its own coordinates, so checkPicture is given
    // a zero origin and no GL context is involved.
    juce::Image picture (juce::Image::ARGB, 300, 200, true);
    {
        // The Graphics lives only inside this block, so painting is over before the image is saved
        // and sampled.
        juce::Graphics g (picture);
        picker.paint (g);
    }
    saveScreenshot (picture, "colour-picker-software-12x6");

    // The hovered cell is found by the grid's own hit test, since the coarse 12 × 6 layout puts
    // (150, 150) in a different cell than the full grid would.
    const auto hovered = picker.getGrid().cellAt ({ 150, 150 });
    ASSERT_TRUE (hovered.has_value());
    checkPicture (picture, picker, {}, *hovered, { 3, 1 });
}

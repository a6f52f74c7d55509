// Brixel64's controls on a real context (Mesa under Xvfb): the trim control
// (flat drag control with its parameter's value text), the rounded radio
// and momentary buttons in each state, a grid's debug overlay, the corner
// grip and the marker bar. Pictures go to <build>/screenshots.

#include "ZuControlTestSupport.h"
#include "ZuOglScreenshotFixture.h"

#include <gui/buttons/ZuJuceRoundedButton.h>
#include <gui/buttons/ZuJuceRoundedRadioButton.h>
#include <gui/widgets/ZuJuceDragControl.h>
#include <gui/widgets/ZuJuceLines.h>
#include <gui/widgets/ZuJuceOglGridComponent.h>
#include <gui/widgets/ZuJuceResizableCornerComponent.h>

using namespace zu::test;

namespace
{
class BrixelControlsScreenshotTest : public ZuOglScreenshotFixture
{
protected:
    BrixelControlsScreenshotTest() : ZuOglScreenshotFixture (240, 100) {}

    static int inkedPixels (const juce::Image& shot, juce::Rectangle<int> area, juce::uint32 background)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += shot.getPixelAt (x, y).getARGB() != background ? 1 : 0;
        return n;
    }
};

void styleRadio (ZuJuceRoundedButton& b, const juce::String& text)
{
    b.setLookColour (ZuJuceRoundedButton::offLook, 0xFF3A3C42);
    b.setLookColour (ZuJuceRoundedButton::onLook, 0xFFE0A030);
    b.setLookColour (ZuJuceRoundedButton::offHoveredLook, 0xFF50535A);
    b.setLookColour (ZuJuceRoundedButton::onHoveredLook, 0xFFF0B040);
    b.setText (text, 4);
}
} // namespace

TEST_F (BrixelControlsScreenshotTest, TrimControlAndButtonsInEachState)
{
    ZuJuceDragControl trim ("m_btnPivloGain");
    trim.setFlatStyle (true);
    trim.setFillColours (0xFF2A2C30, 0xFF3A3D44);
    trim.setTextColour (0xFFFFFFFF);
    trim.setBorder (true);

    // A and B: index 0 lit at value 0 (its lit colours), B unlit; X dimmed.
    ZuJuceRoundedRadioButton a ("Select A Radio Button"), b ("Select B Radio Button"), x ("Select X Radio Button");
    styleRadio (a, "A");
    styleRadio (b, "B");
    styleRadio (x, "X");
    a.setRadioIndex (0);
    b.setRadioIndex (1);
    x.setRadioIndex (2);
    x.setDimmed (true);

    // Brixel64's command buttons: momentary rounded buttons with a radius of 5.
    ZuJuceRoundedButton start ("Start Test Button ", 5), pressed ("Reveal Results Button", 5);
    start.setMomentary (true);
    pressed.setMomentary (true);
    styleRadio (start, "Start");
    styleRadio (pressed, "Reveal");
    pressed.setValue (1.0f, false); // as while held

    WindowClosesFirst closesFirst { harness };
    harness->addChild (trim, { 10, 10, 80, 24 });
    trim.attachToParameter (0, &harness->getEditor());
    // Unbound before the window (and its editor) goes: a bound control tells its editor as it goes.
    const std::unique_ptr<void, std::function<void (void*)>> unbindsFirst (&trim, [&] (void*) { trim.attachToParameter (ZJ_NO_PARAM_ID, &harness->getEditor()); });
    trim.setValue (0.75f, false);
    harness->addChild (a, { 10, 50, 40, 40 });
    harness->addChild (b, { 60, 50, 40, 40 });
    harness->addChild (x, { 110, 50, 40, 40 });
    harness->addChild (start, { 160, 10, 70, 24 });
    harness->addChild (pressed, { 160, 50, 70, 24 });

    const auto shot = settleAndCapture ("brixel-controls");
    ASSERT_TRUE (shot.isValid());

    EXPECT_TRUE (trim.getValueText().isNotEmpty());
    EXPECT_EQ (shot.getPixelAt (12, 14).getARGB(), 0xFF2A2C30u) << "the trim's fill";
    EXPECT_GT (inkedPixels (shot, { 20, 14, 60, 16 }, 0xFF2A2C30), 15) << "its value text";
    EXPECT_EQ (shot.getPixelAt (30, 60).getARGB(), 0xFFE0A030u) << "A lit at value 0";
    EXPECT_EQ (shot.getPixelAt (80, 60).getARGB(), 0xFF3A3C42u) << "B unlit";
    EXPECT_NE (shot.getPixelAt (130, 60).getARGB(), 0xFF3A3C42u) << "X dimmed: blended with the backdrop";
    EXPECT_EQ (shot.getPixelAt (170, 14).getARGB(), 0xFF3A3C42u) << "a command button at rest";
    EXPECT_EQ (shot.getPixelAt (170, 54).getARGB(), 0xFFE0A030u) << "a command button held";
}

TEST_F (BrixelControlsScreenshotTest, GridOverlayCornerAndMarkerLine)
{
    // A 2 x 2 grid (first column fixed) with its debug overlay, a grip in
    // the window's corner, and the editor's 28 x 4 marker bar.
    ZuJuceOglGridComponent grid ("Main Grid");
    grid.setNumColumns (2);
    grid.setNumRows (2);
    grid.setColumnWidth (0, 40, true);
    grid.setGaps (4, 4);
    grid.setAutoLayout (true);
    grid.setDebugOutline (true);

    ZuJuceResizableCornerComponent corner;
    ZuJuceLines marker;
    for (auto [x, y] : { std::pair { 0.2f, 0.5f }, { 0.8f, 0.5f }, { 0.2f, 0.51f }, { 0.8f, 0.51f } })
        marker.addPoint (x, y, 0xFFFFFFFF);

    WindowClosesFirst closesFirst { harness };
    harness->addChild (grid, { 10, 10, 104, 84 });
    harness->addChild (corner, { 200, 60, 40, 40 });
    harness->addChild (marker, { 140, 20, 28, 4 });

    const auto shot = settleAndCapture ("brixel-grid-corner-marker");
    ASSERT_TRUE (shot.isValid());

    // Cyan (alpha 64) over the backdrop in cell (0, 0), lighter in the fixed column: red 200.
    const auto cell00 = shot.getPixelAt (20, 20), cell10 = shot.getPixelAt (80, 20);
    EXPECT_GT (cell00.getRed(), 55) << cell00.toDisplayString (true);
    EXPECT_GT (cell00.getGreen(), 70);
    EXPECT_GT (cell10.getRed(), 70) << "magenta: " << cell10.toDisplayString (true);
    EXPECT_LT (cell10.getGreen(), 40);
    EXPECT_EQ (shot.getPixelAt (52, 20).getARGB(), backdropColour) << "the gap between the columns";

    // The marker: rows 21 and 22 from x 146 to 161, nothing above or below.
    for (int y : { 21, 22 })
        EXPECT_EQ (shot.getPixelAt (150, y).getARGB(), 0xFFFFFFFFu) << y;
    EXPECT_EQ (shot.getPixelAt (150, 20).getARGB(), backdropColour);
    EXPECT_EQ (shot.getPixelAt (150, 23).getARGB(), backdropColour);
    EXPECT_EQ (shot.getPixelAt (162, 21).getARGB(), backdropColour);

    // The grip: grey lines in the lower-right triangle only.
    EXPECT_GT (inkedPixels (shot, { 220, 80, 20, 20 }, backdropColour), 40);
    EXPECT_EQ (inkedPixels (shot, { 200, 60, 10, 10 }, backdropColour), 0);

    // Pressing it turns vertical sync off on the render thread, releasing it on again.
    auto& context = harness->getRoot().getContext();
    const auto atPress = mouseEventAt (corner, { 35.0f, 35.0f });
    corner.mouseDown (atPress);
    EXPECT_TRUE (ZuOglHarness::pumpUntil ([&context] { return context.getSwapInterval() == 0; }));
    corner.mouseUp (atPress);
    EXPECT_TRUE (ZuOglHarness::pumpUntil ([&context] { return context.getSwapInterval() == 1; }));
}

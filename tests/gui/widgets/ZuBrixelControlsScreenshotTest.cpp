// Brixel64's controls on a real context (Mesa under Xvfb): the trim control
// (flat drag control with its parameter's value text) and the rounded radio
// and momentary buttons in each state. Pictures go to <build>/screenshots.

#include "ZuOglScreenshotFixture.h"

#include <gui/buttons/BrixelRoundedButton.h>
#include <gui/buttons/ZuJuceRoundedRadioButton.h>
#include <gui/widgets/ZuJuceDragControl.h>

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

    BrixelRoundedButton start ("Start Test Button "), pressed ("Reveal Results Button");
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

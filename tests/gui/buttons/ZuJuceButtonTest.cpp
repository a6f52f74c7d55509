#include "ZuControlTestSupport.h"

#include <gui/buttons/ZuJuceButton.h>

#include <gtest/gtest.h>

#include <limits>

using namespace zu::test;
using Log = std::vector<std::string>;

namespace
{
juce::Image solid (juce::Colour colour, int w = 4, int h = 4)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

const auto ctrlClick = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
} // namespace

TEST (ZuJuceButtonTest, PressesStepToggleAndSelectAsTheirKindSays)
{
    struct Case
    {
        const char* name;
        std::function<void (ZuJuceButton&)> setUp;
        std::vector<float> afterEachPress;
        juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    };

    const std::vector<Case> cases = {
        { "toggle", [] (ZuJuceButton&) {}, { 1.0f, 0.0f, 1.0f } },
        { "three steps 0..2", [] (ZuJuceButton& b) { b.setStepRange (0, 2); }, { 0.001f, 0.002f, 0.0f } },
        { "0.0024 counts as choice 2", [] (ZuJuceButton& b) { b.setStepRange (0, 2); b.setValue (0.0024f, false); }, { 0.0f } },
        { "range 5..7 from 0 starts at 5", [] (ZuJuceButton& b) { b.setStepRange (5, 7); }, { 0.005f, 0.006f, 0.007f, 0.005f } },
        { "radio 2 stays on", [] (ZuJuceButton& b) { b.setRadioIndex (2); }, { 0.002f, 0.002f } },
        { "radio 2 switching off", [] (ZuJuceButton& b) { b.setRadioIndex (2); b.setRadioCanSwitchOff (true); }, { 0.002f, 0.0f, 0.002f } },
        { "radio 0 switching off while on", [] (ZuJuceButton& b) { b.setRadioIndex (0); b.setRadioCanSwitchOff (true); }, { 0.001f, 0.0f } },
        { "radio 1 without switching off", [] (ZuJuceButton& b) { b.setRadioIndex (1); b.setValue (0.001f, false); }, { 0.001f } },
        { "dimmed ignores presses", [] (ZuJuceButton& b) { b.setDimmed (true); }, { 0.0f, 0.0f } },
        { "momentary returns to 0", [] (ZuJuceButton& b) { b.setMomentary (true); }, { 0.0f } },
        { "Ctrl-click toggles, never resets", [] (ZuJuceButton& b) { b.setDefaultValue (1.0f); b.setValue (1.0f, false); }, { 0.0f, 1.0f }, ctrlClick },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceButton button ("b");
        c.setUp (button);
        for (size_t i = 0; i < c.afterEachPress.size(); ++i)
        {
            click (button, c.modifiers);
            EXPECT_FLOAT_EQ (button.getValue(), c.afterEachPress[i]) << "press " << i + 1;
        }
    }
}

TEST (ZuJuceButtonTest, ARadioGroupOnOneValueShowsOnlyTheChosenButtonOn)
{
    ZuJuceButton zero ("0"), one ("1"), two ("2");
    ZuJuceButton* buttons[] = { &zero, &one, &two };
    for (int i = 0; i < 3; ++i)
        buttons[i]->setRadioIndex (i);

    click (two);
    for (auto* b : buttons)
        b->setValue (two.getValue(), false); // what the editor's refresh does
    EXPECT_EQ (zero.getStateIndex(), 0);
    EXPECT_EQ (one.getStateIndex(), 0);
    EXPECT_EQ (two.getStateIndex(), 1);

    // A value that is not a number is no choice (it reads as 1, choice 1000).
    ZuJuceButton last ("1000"), toggle ("toggle");
    last.setRadioIndex (1000);
    for (auto* b : { &zero, &one, &two, &last, &toggle })
    {
        b->setValue (std::numeric_limits<float>::quiet_NaN(), false);
        EXPECT_EQ (b->getStateIndex(), b == &toggle ? 1 : 0) << b->getName() << ": only a toggle is on, as hosts show NaN as \"On\"";
    }
    last.setValue (1.0f, false);
    EXPECT_EQ (last.getStateIndex(), 1);
}

TEST (ZuJuceButtonTest, GesturesFramePressesAndAMomentaryButtonReturnsToZeroBeforeItEnds)
{
    Log log;
    LoggingListener listener ("l", log);
    ZuJuceButton button ("b");
    button.addListener (&listener);

    click (button);
    EXPECT_EQ (log, (Log { "l began b", "l value b", "l ended b" }));

    log.clear();
    button.setMomentary (true);
    click (button); // 1 -> 0 by the press; the release changes nothing more
    click (button);
    EXPECT_EQ (log, (Log { "l began b", "l value b", "l ended b", "l began b", "l value b", "l value b", "l ended b" }));
    EXPECT_EQ (button.getValue(), 0.0f);

    log.clear();
    button.setDimmed (true);
    click (button);
    EXPECT_TRUE (log.empty()) << "a dimmed button starts and ends no gesture";
}

TEST (ZuJuceButtonTest, ALinkOpensOnAClickButNotAfterADrag)
{
    ZuJuceButton button ("link");
    juce::StringArray opened;
    button.setLink ("https://example.com/manual");
    button.setLinkLauncher ([&] (const juce::String& url) { opened.add (url); });

    click (button);
    EXPECT_EQ (opened, juce::StringArray ("https://example.com/manual"));

    button.mouseDown (mouseEventAt (button, { 2.0f, 2.0f }));
    button.mouseUp (mouseEventAt (button, { 30.0f, 2.0f }, juce::ModifierKeys(), true, juce::Point<float> (2.0f, 2.0f)));
    EXPECT_EQ (opened.size(), 1) << "a dragged press opens nothing";
}

TEST (ZuJuceButtonTest, BlinkingExchangesTheImagesForTheFirstPartOfEachInterval)
{
    ZuOglRecordingRig rig;
    ZuJuceButton button ("blink");
    const auto off = solid (juce::Colours::red), on = solid (juce::Colours::blue);
    button.setImage (off, 0);
    button.setImage (on, 1);
    rig.add (button, { 0, 0, 40, 20 });

    struct Case
    {
        float duty;
        double atMs;
        bool exchanged;
    };
    const Case cases[] = {
        { 0.5f, 100.0, true },
        { 0.5f, 499.0, true },
        { 0.5f, 500.0, false },
        { 0.5f, 900.0, false },
        { 0.25f, 100.0, true },
        { 0.25f, 749.0, true },
        { 0.25f, 750.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.duty) + " at " + juce::String (c.atMs));
        button.setBlinking (true, 1000, c.duty);
        rig.clock.setMilliseconds (5000.0 + c.atMs);
        rig.frame();
        EXPECT_EQ (button.getBlinkPhase(), c.exchanged);
        EXPECT_EQ (button.getStateImage (0), c.exchanged ? on : off);
        EXPECT_EQ (button.getMainTexture().getImage(), c.exchanged ? on : off) << "the off state shows the exchanged image";
    }

    button.setBlinking (true, 0, 0.5f);
    rig.frame();
    EXPECT_FALSE (button.getBlinkPhase()) << "no interval, no blink (and no division by it)";
    button.setBlinking (false, 1000, 0.5f);
    rig.clock.setMilliseconds (7100.0);
    rig.frame();
    EXPECT_FALSE (button.getBlinkPhase());
    EXPECT_EQ (button.getStateImage (0), off);
}

TEST (ZuJuceButtonTest, APlacedImageLandsWhereItsPlacementSays)
{
    ZuOglRecordingRig rig;
    ZuJuceButton button ("placed");
    rig.add (button, { 0, 0, 40, 20 });
    const auto image = solid (juce::Colours::white, 10, 6);

    struct Case
    {
        int placement;
        juce::Point<int> topLeft;
    };
    for (const auto& c : { Case { 0, { 15, 7 } }, Case { ZuJuceButton::placeRight | ZuJuceButton::placeBottom, { 30, 14 } }, Case { ZuJuceButton::placeLeft | ZuJuceButton::placeTop, { 0, 0 } } })
    {
        SCOPED_TRACE (c.placement);
        button.setPlacedImage (image, 4, c.placement);
        button.setDrawStateImage (4, true);
        EXPECT_EQ (button.getPlacedImageBounds (0), juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, 10, 6));

        rig.gl.clear();
        rig.frame();
        const auto x = std::to_string (c.topLeft.x), y = std::to_string (c.topLeft.y);
        EXPECT_TRUE (hasCall (rig.gl.getCalls(), "glVertex2f(" + x + ", " + y + ")"));
    }

    button.setPlacedImage (image, 0, 0, { 3, -2 });
    EXPECT_EQ (button.getPlacedImageBounds (0).getPosition(), juce::Point<int> (18, 5)) << "plus the offset";
}

TEST (ZuJuceButtonTest, TextsGoToOneOrAllStatesAndWithoutImageZeroTheButtonIsPlain)
{
    ZuJuceButton button ("b");
    button.setText ("All", 4);
    EXPECT_TRUE (button.isPlainColourMode());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (button.getStateText (i), "All");

    button.setText ("On", 1);
    EXPECT_EQ (button.getText(), "All");
    EXPECT_EQ (button.getStateText (1), "On");

    button.setImage (solid (juce::Colours::red), 0);
    button.setText ("With image", 0);
    EXPECT_FALSE (button.isPlainColourMode());
}

TEST (ZuJuceButtonTest, PlainButtonsFillTheirStateColourAtTheDrawAlpha)
{
    ZuOglRecordingRig rig;
    ZuJuceButton button ("plain");
    button.setStateColour (0xFFFF0000, 0);
    button.setStateColour (0xFF0000FF, 1);
    rig.add (button, { 5, 5, 40, 20 });

    const auto fillOf = [&] {
        rig.gl.clear();
        rig.frame();
        const auto calls = rig.gl.getCalls();
        const auto from = std::find (calls.begin(), calls.end(), "glRecti(0, 0, 40, 20)");
        EXPECT_NE (from, calls.end());
        // The last colour issued before the fill.
        for (auto it = std::make_reverse_iterator (from); it != calls.rend(); ++it)
            if (it->rfind ("glColor4ub", 0) == 0)
                return *it;
        return std::string();
    };

    EXPECT_EQ (fillOf(), colourCall (0xFFFF0000));
    button.setValue (1.0f, false);
    EXPECT_EQ (fillOf(), colourCall (0xFF0000FF));
    button.setDimmed (true);
    EXPECT_EQ (fillOf(), colourCall (0x800000FF)) << "alpha times 0.5";
}

TEST (ZuJuceButtonTest, TheSoftwarePaintFillsAndDrawsImagesWithoutTouchingGl)
{
    ZuOglRecordingRig rig;
    ZuJuceButton button ("software");
    rig.add (button, { 0, 0, 40, 20 });
    button.setStateColour (0xFF00FF00, 0);
    button.setText ("", 4);

    juce::Image picture (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (picture);
        button.paint (g);
    }
    EXPECT_EQ (picture.getPixelAt (20, 10).getARGB(), 0xFF00FF00u);

    // A placed image in software: drawn, and without a current context no GL call at all.
    button.setPlacedImage (solid (juce::Colours::red, 10, 6), 4, 0);
    button.setDrawStateImage (4, true);
    rig.gl.setCurrentContext (nullptr);
    rig.gl.clear();
    {
        juce::Graphics g (picture);
        button.paint (g);
    }
    EXPECT_EQ (rig.gl.size(), 0u);
    EXPECT_EQ (picture.getPixelAt (20, 10).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (picture.getPixelAt (2, 2).getARGB(), 0xFF00FF00u);
}

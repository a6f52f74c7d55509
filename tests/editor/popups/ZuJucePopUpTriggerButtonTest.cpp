/*
 * Tests for the popup base of trigger buttons, through a subclass that counts how often its
 * content is built and its popup closed. Each test puts the trigger on a recording rig's editor
 * and opens the popup by click or by program. The tests check the default and placed geometry, the
 * colours and stacking of the background, panel and Close button, and which clicks close the
 * popup. They also cover labels and buttons added during a build, dimmed and editor-less triggers,
 * repeated reopening, relayout after the editor resizes, and opening and closing while frames run
 * on another thread.
 */
#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"
#include "../ZuQuietOpenGLWarning.h"

#include <editor/popups/ZuJucePopUpTriggerButton.h>
#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** Counts its builds and closings; may add children while it builds. */
struct CountingPopup : ZuJucePopUpTriggerButton
{
    // Runs once per opening, which the reopen test relies on (21 opens give 21 builds). `onBuild`
    // runs inside it, so children it adds are added while the popup is being built.
    void buildContent() override
    {
        ++builds;
        if (onBuild)
            onBuild();
    }
    // Counted so the tests can prove a close is reported exactly once.
    void popupClosed() override { ++closings; }

    int builds = 0, closings = 0;
    std::function<void()> onBuild;
};

/** A trigger on a 535 x 267 editor. */
struct PopupOnRig
{
    // The 535 x 267 default makes the default panel 30 px in on every side: 535 - 60 = 475 wide,
    // 267 - 60 = 207 high.
    explicit PopupOnRig (int width = 535, int height = 267) : rig (width, height)
    {
        rig.add (trigger, { 10, 10, 20, 20 });
    }

    int indexInRoot (juce::Component& c) { return rig.root().getIndexOfChildComponent (&c); }

    ZuQuietOpenGLWarning quiet;
    ZuOglRecordingRig rig;
    // Declared after the rig, so the trigger is destroyed before the rig and its editor.
    CountingPopup trigger;
};

using Rect = juce::Rectangle<int>;
using Log = std::vector<std::string>;
} // namespace

TEST (ZuJucePopUpTriggerButtonTest, APressOpensTheDefaultPanelWithItsCloseButtonInFront)
{
    PopupOnRig p;
    auto& background = p.trigger.getPopupBackground();
    auto& panel = p.trigger.getPopupPanel();
    auto& close = p.trigger.getCloseButton();

    EXPECT_EQ (background.getName(), " popup background");
    EXPECT_EQ (panel.getName(), " popup");
    EXPECT_TRUE (p.trigger.isMomentary());
    EXPECT_FALSE (p.trigger.isPopupOpen());

    click (p.trigger);

    EXPECT_TRUE (p.trigger.isPopupOpen());
    EXPECT_EQ (p.trigger.builds, 1);
    // The trigger is momentary, so its own value returns to 0 once the click ends.
    EXPECT_EQ (p.trigger.getValue(), 0.0f) << "momentary: back to 0 after the click";

    EXPECT_EQ (background.getBounds(), Rect (0, 0, 535, 267));
    EXPECT_EQ (panel.getBounds(), Rect (30, 30, 475, 207));
    // Close sits with its right edge 22 px inside the panel's right (505 - 22 = 483 = 431 + 52)
    // and its bottom 12 px above the panel's bottom (237 - 12 = 225 = 209 + 16).
    EXPECT_EQ (close.getBounds(), Rect (431, 209, 52, 16));
    for (int state = 0; state < 4; ++state)
    {
        EXPECT_EQ (background.getStateColour (state), 0x80000000u);
        EXPECT_EQ (panel.getStateColour (state), 0xF0404040u);
        EXPECT_EQ (close.getStateColour (state), 0x64FF8040u);
        EXPECT_EQ (close.getStateText (state), "Close");
        EXPECT_EQ (close.getStateTextColour (state), 0xFFFFFFFFu);
    }
    EXPECT_EQ (close.getFont(), p.rig.root().getFont (ZuOglComponent::fontText11));
    EXPECT_EQ (close.getJustification(), 2);
    EXPECT_TRUE (close.isMomentary());
    EXPECT_TRUE (close.isVisible() && panel.isVisible() && background.isVisible());

    // Background, panel, Close: the last three children of the root, in that order.
    const int n = p.rig.root().getNumChildComponents();
    EXPECT_EQ (p.indexInRoot (background), n - 3);
    EXPECT_EQ (p.indexInRoot (panel), n - 2);
    EXPECT_EQ (p.indexInRoot (close), n - 1);
    EXPECT_EQ (background.getEditor(), p.rig.editor.get());

    // The frame draws them (background first, then the panel fill).
    p.rig.gl.clear();
    p.rig.frame();
    // Takes the calls from the background's colour onward, so finding the panel fill among them
    // shows it was drawn after the background.
    const auto calls = callsFrom (p.rig.gl.getCalls(), colourCall (0x80000000));
    ASSERT_FALSE (calls.empty());
    EXPECT_TRUE (hasCall (calls, colourCall (0xF0404040)));
}

TEST (ZuJucePopUpTriggerButtonTest, APanelPlacedBeforeOpeningKeepsItsBoundsAndCarriesTheCloseButton)
{
    PopupOnRig p;
    p.trigger.getPopupPanel().setBounds (100, 40, 200, 150);
    p.trigger.setTransparentBackground (true);

    p.trigger.openPopup();

    EXPECT_EQ (p.trigger.getPopupPanel().getBounds(), Rect (100, 40, 200, 150));
    // The same offsets from a placed panel: right 300 - 22 - 52 = 226, bottom 190 - 12 - 16 = 162.
    EXPECT_EQ (p.trigger.getCloseButton().getBounds(), Rect (226, 162, 52, 16));
    // A transparent background keeps the full-editor background but gives it a zero colour.
    EXPECT_EQ (p.trigger.getPopupBackground().getStateColour (0), 0x00000000u);

    // A tiny editor: the default panel never gets a negative size.
    PopupOnRig small (40, 20);
    small.trigger.openPopup();
    // 40 - 60 would be -20 wide and 20 - 60 would be -40 high; both are held at 0, and the 30, 30
    // position stays.
    EXPECT_EQ (small.trigger.getPopupPanel().getBounds(), Rect (30, 30, 0, 0));
}

TEST (ZuJucePopUpTriggerButtonTest, ClosingRules)
{
    enum class Target
    {
        background,
        close,
        panel,
        label,
        control
    };

    struct Case
    {
        const char* name;
        bool closeOnBackground, closeOnAnyControl;
        Target clicked;
        bool closes;
    };

    const std::vector<Case> cases = {
        { "background closes by default", true, false, Target::background, true },
        { "Close closes", true, false, Target::close, true },
        { "the panel does not", true, false, Target::panel, false },
        { "a label does not", true, false, Target::label, false },
        { "a control does not", true, false, Target::control, false },
        { "background click turned off", false, false, Target::background, false },
        { "Close still closes with it off", false, false, Target::close, true },
        { "any control: a label closes", true, true, Target::label, true },
        { "any control: a control closes", true, true, Target::control, true },
        { "any control: never the panel", true, true, Target::panel, false },
        { "any control: the background too", false, true, Target::background, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PopupOnRig p;
        ZuJuceButton label ("label"), control ("control");
        p.trigger.setCloseOnBackgroundClick (c.closeOnBackground);
        p.trigger.setCloseOnAnyControl (c.closeOnAnyControl);
        // The children get bounds first and are then handed to the popup during the build, as the
        // base expects.
        p.trigger.onBuild = [&] {
            label.setBounds (40, 40, 100, 15);
            control.setBounds (40, 60, 100, 15);
            p.trigger.addPopupLabel (label);
            p.trigger.addPopupButton (control);
        };
        p.trigger.openPopup();
        ASSERT_TRUE (p.trigger.isPopupOpen());

        // Indexed by the `Target` value, so this array must list its buttons in the enum's order.
        ZuJuceButton* targets[] = { &p.trigger.getPopupBackground(), &p.trigger.getCloseButton(), &p.trigger.getPopupPanel(), &label, &control };
        click (*targets[(int) c.clicked]);

        // The popup is closed exactly in the cases the table marks as closing.
        EXPECT_EQ (! p.trigger.isPopupOpen(), c.closes);
        EXPECT_EQ (p.trigger.closings, c.closes ? 1 : 0) << "closed once, though the release reports again";
        if (c.closes)
        {
            EXPECT_FALSE (p.trigger.getPopupPanel().isVisible());
            EXPECT_FALSE (p.trigger.getCloseButton().isVisible());
        }
    }
}

TEST (ZuJucePopUpTriggerButtonTest, LabelsAndButtonsOfThePanel)
{
    PopupOnRig p;
    ZuJuceButton label ("label"), control ("control");
    Log log;
    LoggingListener other ("other", log);
    control.addListener (&other);
    p.trigger.onBuild = [&] {
        p.trigger.addPopupLabel (label);
        p.trigger.addPopupButton (control);
    };
    p.trigger.openPopup();

    auto& root = p.rig.root();
    EXPECT_EQ (label.getFont(), root.getFont (ZuOglComponent::fontText10));
    EXPECT_EQ (label.getJustification(), 0);
    EXPECT_EQ (label.getStateColour (3), 0x00000000u);
    EXPECT_EQ (label.getStateTextColour (0), 0xFFFFFFFFu);
    EXPECT_EQ (control.getFont(), root.getFont (ZuOglComponent::fontText11));
    EXPECT_EQ (control.getBackgroundColour(), 0x64969696u);
    EXPECT_EQ (control.getTextColour(), 0xFFFFFFFFu);
    EXPECT_TRUE (label.isVisible() && control.isVisible());
    // The button added last is the root's front child, above the panel, so it receives clicks.
    EXPECT_EQ (root.getIndexOfChildComponent (&control), root.getNumChildComponents() - 1) << "in front of the panel";

    // The owner's own listener still hears the control; the popup stays open.
    click (control);
    // The owner's listener logs its name, the event kind and the button's name.
    EXPECT_TRUE (hasCall (log, "other value control"));
    EXPECT_TRUE (p.trigger.isPopupOpen());
}

TEST (ZuJucePopUpTriggerButtonTest, ADimmedTriggerStaysShutButOpensByProgram)
{
    PopupOnRig p;
    // Dimming blocks only the user's press. The `openPopup` call below still opens the popup.
    p.trigger.setDimmed (true);
    click (p.trigger);
    EXPECT_FALSE (p.trigger.isPopupOpen());
    EXPECT_EQ (p.trigger.builds, 0);

    p.trigger.openPopup();
    EXPECT_TRUE (p.trigger.isPopupOpen());

    // Without an editor nothing opens.
    CountingPopup loose;
    // With no editor there is no root to add to, so nothing is built or opened.
    loose.openPopup();
    EXPECT_FALSE (loose.isPopupOpen());
    EXPECT_EQ (loose.builds, 0);
}

TEST (ZuJucePopUpTriggerButtonTest, WithoutTheCloseButtonOnlyTheBackgroundCloses)
{
    PopupOnRig p;
    p.trigger.setShowCloseButton (false);
    p.trigger.openPopup();
    EXPECT_FALSE (p.trigger.getCloseButton().isVisible());
    // With Close turned off, the button is never added to the root, not merely hidden.
    EXPECT_EQ (p.trigger.getCloseButton().getParentComponent(), nullptr);

    click (p.trigger.getPopupBackground());
    EXPECT_FALSE (p.trigger.isPopupOpen());
}

TEST (ZuJucePopUpTriggerButtonTest, APopupReopenedOnEveryRefreshNeitherGrowsNorMoves)
{
    // A 450 x 117 editor with a panel of its own, opened again and again by
    // program while it is open (as a notice shown at every refresh).
    PopupOnRig p (450, 117);
    ZuJuceButton line ("line");
    p.trigger.getPopupPanel().setBounds (80, 0, 270, 117);
    p.trigger.setShowCloseButton (false);
    p.trigger.setCloseOnAnyControl (true);
    p.trigger.onBuild = [&] {
        line.setBounds (130, 10, 170, 15);
        p.trigger.addPopupLabel (line);
    };

    // The first opening sets the child count the next 20 reopenings must keep.
    p.trigger.openPopup();
    const int children = p.rig.root().getNumChildComponents();
    for (int i = 0; i < 20; ++i)
    {
        p.trigger.openPopup();
        p.rig.frame();
    }

    // Every reopening rebuilds the content (1 + 20). The unchanged child count shows rebuilding
    // adds no duplicate children.
    EXPECT_EQ (p.trigger.builds, 21);
    EXPECT_EQ (p.rig.root().getNumChildComponents(), children);
    EXPECT_EQ (p.trigger.getPopupPanel().getBounds(), Rect (80, 0, 270, 117));
    EXPECT_EQ (p.trigger.getPopupBackground().getBounds(), Rect (0, 0, 450, 117));
    EXPECT_EQ (line.getBounds(), Rect (130, 10, 170, 15));

    // The line was added as a label, and close-on-any-control makes a label click close the popup.
    click (line);
    EXPECT_FALSE (p.trigger.isPopupOpen());
}

TEST (ZuJucePopUpTriggerButtonTest, LayoutFollowsTheEditorAndRespectsAPlacedPanel)
{
    PopupOnRig p;
    p.trigger.openPopup();
    p.rig.editor->setSize (300, 200);
    // Relayout sizes the background to the new 300 x 200 editor.
    p.trigger.layoutPopup();
    EXPECT_EQ (p.trigger.getPopupBackground().getBounds(), Rect (0, 0, 300, 200));
    EXPECT_EQ (p.trigger.getPopupPanel().getBounds(), Rect (30, 30, 475, 207)) << "a panel with a width keeps it";

    p.trigger.getPopupPanel().setBounds (0, 0, 0, 0);
    p.trigger.layoutPopup();
    // A zero-width panel gets the default inset again: 300 - 60 = 240, 200 - 60 = 140.
    EXPECT_EQ (p.trigger.getPopupPanel().getBounds(), Rect (30, 30, 240, 140));
}

TEST (ZuJucePopUpTriggerButtonTest, OpeningAndClosingWhileFramesRun)
{
    // Frames on another thread walk the root's children while they change.
    PopupOnRig p;
    ZuJuceButton label ("label");
    p.trigger.onBuild = [&] { p.trigger.addPopupLabel (label); };
    {
        // The frame thread runs only inside this block, so the count below is read after it stops.
        ZuOglFrameThread frames (p.rig);
        for (int i = 0; i < 200; ++i)
        {
            p.trigger.openPopup();
            p.trigger.closePopup();
        }
    }
    // Each of the 200 closes is reported once, even with frames running at the same time.
    EXPECT_EQ (p.trigger.closings, 200);
}

#pragma once

#include "editor/popups/ZuJucePopUpTriggerButton.h"
#include "gui/controls/ZuJuceColourParamUser.h"
#include "gui/widgets/ZuJuceColourPicker.h"
#include "gui/widgets/ZuJuceTextEdit.h"

/**
    A swatch showing the palette colour of its parameter (value = palette
    index / 1000); a press opens a ZuJuceColourPicker over the editor,
    optionally with an "Opacity" field bound to a second parameter. A press
    on a swatch sets the parameter, recolours the trigger and closes.

    Placement (setPlacement): mode 0 puts the picker x pixels from the
    editor's left edge, mode 1 x pixels (plus its width) from the right edge,
    mode 2 centres it; y is from the top. With follow moves set, moving the
    trigger places the picker again (an editor that rearranges its controls
    on resizing keeps the picker where it belongs).

    @code
    ZuJuceColourPickerTriggerButton swatch { colourParamId };
    swatch.setPlacement (ZuJuceColourPickerTriggerButton::fromRight, 10, 20, 300, 200);
    swatch.setOpacityParameter (opacityParamId);
    @endcode

    Threads: the message thread, but paintGL (render thread), which draws
    the swatch colour that the message thread copies from the parameter
    record every 30 ms and at each pick (the records are plain memory that
    the message thread writes), and the picker, created once under the
    render lock.
*/
class ZuJuceColourPickerTriggerButton : public ZuJucePopUpTriggerButton,
                                        public ZuJuceColourParamUser
{
public:
    enum PlacementMode
    {
        fromLeft = 0,
        fromRight = 1,
        centred = 2
    };

    /** Default placement: centred, 20 pixels from the top, 300 x 200. */
    static constexpr int defaultPickerWidth = 300;
    static constexpr int defaultPickerHeight = 200;
    static constexpr int defaultPickerY = 20;

    static constexpr juce::uint32 closeColour = 0xFF555555;
    static constexpr juce::uint32 opacityFieldColour = 0xFF323232;

    explicit ZuJuceColourPickerTriggerButton (int colourParameterId, int gridColumns = 36, int gridRows = 17);
    ~ZuJuceColourPickerTriggerButton() override;

    //==============================================================================
    /** Creates the picker once ("ZuJuceColourPicker", the grid size given at
        construction) and hands it the editor. */
    virtual void createPicker();

    /** True between opening and closing. */
    virtual bool isPopupOpen() const noexcept { return m_popupOpen; }

    /** Stores the placement and places the panel (and the picker and Close
        button, once the picker exists). Without an editor, or for an
        unknown mode, the picker goes to x 0. */
    virtual void setPlacement (int mode, int x, int y, int width, int height);

    /** Shows the opacity field bound to this parameter; negative: none. */
    void setOpacityParameter (int parameterId) noexcept;
    int getOpacityParameter() const noexcept { return m_opacityParameterId; }

    void setFollowMoves (bool shouldFollow) noexcept { m_followMoves = shouldFollow; }
    bool followsMoves() const noexcept { return m_followMoves; }

    juce::Point<int> getPlacedPosition() const noexcept { return { m_placedX, m_placedY }; }
    ZuJuceColourPicker* getPicker() noexcept { return m_picker.get(); }
    ZuJuceButton& getOpacityLabel() noexcept { return m_opacityLabel; }
    ZuJuceTextEdit& getOpacityField() noexcept { return m_opacityField; }

    //==============================================================================
    void buildContent() override;
    void popupClosed() override;
    int getParameterId() const override { return m_colourParameterId; }

    /** The picker recolours the trigger; any reported click then closes. */
    void controlValueChanged (ZuJuceControl* control) override;

    /** Copies the parameter's colour (with the open field's opacity) for the
        frames; the trigger does it every 30 ms and at each pick, opening and
        closing. */
    void refreshSwatch();

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    void moved() override;
    juce::String getTypeName() const override { return "ZuJuceColourPickerTriggerButton"; }

private:
    /** The parameter's colour (with the open field's opacity); nothing
        without an editor or processor. */
    std::optional<juce::Colour> currentColour() const;

    void addOpacityControls();
    juce::Rectangle<int> getCloseBounds() const noexcept;

    struct SwatchRefresh : juce::Timer
    {
        explicit SwatchRefresh (ZuJuceColourPickerTriggerButton& t) : trigger (t) {}
        void timerCallback() override { trigger.refreshSwatch(); }
        ZuJuceColourPickerTriggerButton& trigger;
    };

    std::unique_ptr<ZuJuceColourPicker> m_picker;
    int m_colourParameterId;
    int m_placedX = 0, m_placedY = 0;
    int m_placementX = 0, m_placementY = defaultPickerY;
    int m_placementMode = centred;
    bool m_followMoves = false;
    bool m_popupOpen = false;
    int m_gridColumns, m_gridRows;
    bool m_opacityShown = false;
    int m_opacityParameterId = -1;
    ZuJuceButton m_opacityLabel { "opacity label" };
    ZuJuceTextEdit m_opacityField { "opacity field" };
    int m_pickerWidth = defaultPickerWidth, m_pickerHeight = defaultPickerHeight;
    std::atomic<bool> m_hasSwatch { false };
    std::atomic<juce::uint32> m_swatchArgb { 0 };
    SwatchRefresh m_swatchRefresh { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceColourPickerTriggerButton)
};

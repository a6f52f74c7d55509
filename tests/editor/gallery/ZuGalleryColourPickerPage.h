#pragma once

#include "ZuGalleryPage.h"

#include <editor/popups/ZuJuceColourPickerTriggerButton.h>

/**
    The colour picker: a swatch (ZuJuceColourPickerTriggerButton) on the
    test processor's "Audio Gain" parameter, read as a palette index / 1000,
    whose full 36 × 17 grid opens 24 pixels from the editor's right edge.

    Threads: the message thread (the trigger draws on the render thread).
*/
class ZuGalleryColourPickerPage : public ZuGalleryPage
{
public:
    static constexpr const char* pageName = "colour picker";

    /** The test processor's "Audio Gain" (default 0.5: palette index 500). */
    static constexpr int colourParameterId = 5;

    /** The swatch's place on the page. */
    static juce::Rectangle<int> getTriggerBounds() noexcept { return { 24, 24, 64, 32 }; }
    static constexpr int pickerRightMargin = 24, pickerY = 72, pickerWidth = 336, pickerHeight = 240;

    ZuGalleryColourPickerPage();
    ~ZuGalleryColourPickerPage() override;

    ZuJuceColourPickerTriggerButton& getTrigger() noexcept { return m_trigger; }

    /** The picker's place in the editor (the page fills the editor). */
    juce::Rectangle<int> getPickerArea() const;

    /** A grid cell's swatch in editor coordinates (the picker exists, laid out by a frame). */
    juce::Rectangle<int> getSwatchInEditor (int column, int row);

    void pageHidden() override;
    void resized() override;
    juce::String getTypeName() const override { return "ZuGalleryColourPickerPage"; }

private:
    ZuJuceColourPickerTriggerButton m_trigger { colourParameterId };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGalleryColourPickerPage)
};

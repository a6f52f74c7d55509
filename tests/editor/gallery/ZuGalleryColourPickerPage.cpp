/*
 * Sets up the colour picker page: one trigger swatch at a fixed place, whose popup placement is
 * measured from the right edge. getPickerArea repeats that placement in page coordinates, so tests
 * can check where the picker opens.
 */
#include "ZuGalleryColourPickerPage.h"

ZuGalleryColourPickerPage::ZuGalleryColourPickerPage()
    : ZuGalleryPage (pageName)
{
    addPiece (m_trigger);
}

ZuGalleryColourPickerPage::~ZuGalleryColourPickerPage() = default;

juce::Rectangle<int> ZuGalleryColourPickerPage::getPickerArea() const
{
    // At width 640: x = 640 - 24 - 336 = 280, giving (280, 72, 336, 240).
    return { getWidth() - pickerRightMargin - pickerWidth, pickerY, pickerWidth, pickerHeight };
}

juce::Rectangle<int> ZuGalleryColourPickerPage::getSwatchInEditor (int column, int row)
{
    auto* picker = m_trigger.getPicker();
    jassert (picker != nullptr);
    // Grid bounds are in the picker's own coordinates; adding the picker's position turns them
    // into page coordinates, which equal editor coordinates because the page fills the editor.
    return picker->getGrid().getSwatchBounds (column, row).translated (picker->getX(), picker->getY());
}

void ZuGalleryColourPickerPage::pageHidden()
{
    m_trigger.closePopup();
}

void ZuGalleryColourPickerPage::resized()
{
    // Under the render lock, so a frame never draws the trigger halfway through the change.
    const ScopedRenderLock lock (*this);
    m_trigger.setBounds (getTriggerBounds());
    // Placed again on every resize: from the right edge, the place depends on the width.
    m_trigger.setPlacement (ZuJuceColourPickerTriggerButton::fromRight, pickerRightMargin, pickerY, pickerWidth, pickerHeight);
}

/*
 * Builds and refreshes Pivlo64's editor: a window the size of its background, with an editable
 * instance name, a caption naming the linked connections, an Audio Thru toggle, a library notice,
 * an info hotspot and a row of channel meters. The constructor makes the meters from the
 * processor's meters, then, under the editor lock, sets up the controls, enables rendering and
 * reads the processor's state. The destructor stops the timer and detaches rendering before the
 * members go. updateProductDisplay rebuilds the caption from the hub's linked ids, or shows the
 * "(?)" notice when there is no hub; an edit in the name field is written back to the processor's
 * instance name.
 */
#include "VornEditor.h"
#include "VornEditorMeter.h"

#include <VornBinaryData.h>
#include <core/system/ZuImageResources.h>

namespace
{
constexpr juce::uint32 nameTextColour = 0xffff8040;
constexpr juce::uint32 nameEditingColour = 0xff151515;
constexpr juce::uint32 captionTextColour = 0xffffffff;
constexpr int allStates = 4;
// Shared by both pop-ups, the library notice and the info screen.
const juce::Rectangle<int> popupPanelBounds { 80, 0, 270, 117 };

// The bars share 134 pixels, centred on the editor, at this height.
constexpr int meterSpan = 134;
constexpr int meterTop = 45;
constexpr int meterHeight = 6;
// The layout never uses fewer than this many bar places, so with few channels the bars keep the
// width they have at eight.
constexpr int minimumMeterPlaces = 8;
} // namespace

VornEditor::VornEditor (VornProcessor& processor)
    : ZuJuceEditorBase (processor),
      m_vornProcessor (processor)
{
    // The meters are made before the editor lock is taken; each one wraps the processor's meter
    // with the same index.
    for (int i = 0; i < numMeters; ++i)
        m_meters[(size_t) i] = makeVornEditorMeter (processor.getMeter (i));

    // Held for the rest of construction. The destructor takes the same lock last, so teardown
    // cannot overlap this setup.
    const juce::ScopedLock editorLock (getEditorLock());

    setBackgroundFromResource();

    // Not tied to a parameter: the text travels through controlValueChanged and
    // updateProductLocked instead.
    m_nameField.attachToParameter (ZJ_NO_PARAM_ID, this);
    m_nameField.setBounds (170, 13, 110, 16);

    m_linkCaption.attachToParameter (ZJ_NO_PARAM_ID, this);
    m_linkCaption.setBounds (320, 65, 110, 20);

    // Two 13 x 13 frames: filled (Audio Thru on, control value 0), hollow.
    const auto strip = decodeImageResource (VornBinaryData::Button_audio_through_png, VornBinaryData::Button_audio_through_pngSize);
    // Frame i of the two-frame strip becomes image i.
    m_audioThru.setImage (getFilmStripFrame (strip, 0, 2), 0);
    m_audioThru.setImage (getFilmStripFrame (strip, 1, 2), 1);
    // Inverted, so the parameter's on state maps to control value 0, the filled frame.
    m_audioThru.setInverted (true);
    m_audioThru.attachToParameter (VornProcessor::paramAudioThru, this);
    // Half the strip's height, because its two frames are stacked.
    m_audioThru.setBounds (67, 68, strip.getWidth(), strip.getHeight() / 2);

    setupProductControls();
    getGlRoot().setRenderingEnabled (true);
    updateFromProcessor();
    // Records the size that setBackgroundFromResource gave as the editor's initial bounds.
    setInitialBounds (getBounds());
}

VornEditor::~VornEditor()
{
    // The timer stops first so that no refresh starts during teardown.
    stopTimer();
    // No frame may run while the members below go.
    getGlRoot().detachContext();
    // Taking the lock and releasing it at once waits for any current holder to finish before the
    // members are destroyed.
    const juce::ScopedLock editorLock (getEditorLock());
}

//==============================================================================
void VornEditor::setupProductResources()
{
    // Reloading the resources only redoes the background and the size that follows from it.
    setBackgroundFromResource();
}

void VornEditor::setBackgroundFromResource()
{
    setBackgroundImage (VornBinaryData::back_png, (size_t) VornBinaryData::back_pngSize);

    // The editor is the background's size, wherever it sits.
    const auto& background = getBackgroundTexture().getImage();
    // An invalid image leaves the current size as it is.
    if (background.isValid())
        setSize (background.getWidth(), background.getHeight());
}

void VornEditor::setupProductControls()
{
    showOverlay (m_nameField);
    m_nameField.setJustification (2);
    // Left in its constructed mode: any text of any length (a numeric mode
    // would also cap typing at ten characters).
    m_nameField.setBackgroundColour (0x00000000);
    m_nameField.setEditingBackgroundColour (nameEditingColour);
    m_nameField.setTextColour (nameTextColour);

    m_libraryNotice.setOwnerEditor (this);
    showOverlay (m_libraryNotice);
    m_libraryNotice.setDimmed (true);
    m_libraryNotice.setStateTextColour (nameTextColour, allStates);
    m_libraryNotice.setImageColour (0x00000000, allStates);
    m_libraryNotice.setStateColour (0x00000000, allStates); // text only, on the background
    m_libraryNotice.setText ("(?)", allStates);
    m_libraryNotice.setFont (getGlRoot().getDefaultFont());
    // Hidden until updateProductDisplay finds no hub.
    m_libraryNotice.setVisible (false);
    m_libraryNotice.setBounds (275, 14, 12, 12);
    m_libraryNotice.getPopupPanel().setBounds (popupPanelBounds);
    m_libraryNotice.setShowCloseButton (false);
    // Any click inside the notice closes it; the web-site button first launches the address.
    m_libraryNotice.setCloseOnAnyControl (true);

    showOverlay (m_linkCaption);
    m_linkCaption.setDimmed (true);
    m_linkCaption.setStateTextColour (captionTextColour, allStates);
    m_linkCaption.setImageColour (0x00000000, allStates);
    m_linkCaption.setStateColour (0x00000000, allStates);

    m_infoScreen.setOwnerEditor (this);
    showOverlay (m_infoScreen);
    m_infoScreen.setBounds (161, 66, 128, 37);
    m_infoScreen.getPopupPanel().setBounds (popupPanelBounds);
    m_infoScreen.setImageColour (0x00000000, allStates);
    m_infoScreen.setStateColour (0x00000000, allStates); // nothing drawn: a hotspot
    m_infoScreen.setShowCloseButton (false);

    showOverlay (m_audioThru);

    // The meters are GL children rather than overlays; resized() below lays them out for the
    // current channel count.
    for (int i = 0; i < numMeters; ++i)
        addGlChild (*m_meters[(size_t) i]);

    resized();
}

//==============================================================================
juce::Rectangle<int> VornEditor::getMeterBounds (int numChannels, int width, int index)
{
    // Example: with 2 channels there are 8 places and a gap of 2, so the width is (-14 + 134) / 8
    // = 15 and bar i starts at x0 + 17 * i. With 16 channels the gap is 1 and the width is 119 /
    // 16 = 7 (integer division).
    const int places = juce::jmax (numChannels, minimumMeterPlaces);
    const int gap = numChannels <= minimumMeterPlaces ? 2 : 1;
    const int meterWidth = ((1 - places) * gap + meterSpan) / places;
    const int x0 = width / 2 - meterSpan / 2;
    return { x0 + index * (meterWidth + gap), meterTop, meterWidth, meterHeight };
}

bool VornEditor::isMeterShown (int numChannels, int index)
{
    // With fewer channels than the minimum, all 8 places still show; indices at or past the place
    // count are hidden.
    return index < juce::jmax (numChannels, minimumMeterPlaces);
}

void VornEditor::resized()
{
    ZuJuceEditorBase::resized();

    const int channels = m_vornProcessor.getNumChannels();
    // Bounds and visibility change under the render lock, so no frame draws a half-moved row.
    const juce::ScopedLock renderLock (getGlRoot().getRenderLock());

    for (int i = 0; i < numMeters; ++i)
    {
        auto& meter = *m_meters[(size_t) i];
        meter.setBounds (getMeterBounds (channels, getWidth(), i));
        meter.setVisible (isMeterShown (channels, i));
    }
}

//==============================================================================
void VornEditor::updateProductDisplay()
{
    auto* hub = m_vornProcessor.getHub();

    if (hub == nullptr)
    {
        // The text is set only when it differs, so a repeated refresh does not redo it.
        if (m_nameField.getText() != invalidNameText)
            m_nameField.setText (invalidNameText);
        m_nameField.setDimmed (true);
        if (! m_libraryNotice.isVisible())
        {
            // The visibility changes under the render lock, like the meters' layout.
            const juce::ScopedLock renderLock (getGlRoot().getRenderLock());
            m_libraryNotice.setVisible (true);
        }
        return;
    }

    const int32_t ownId = m_vornProcessor.getUniqueId();
    // The hub's count is clamped to 0..maxConnectionIds before it chooses the caption.
    const int32_t count = juce::jlimit (0, vorncom::maxConnectionIds, (int) hub->getLinkedIds (m_linkedIds.data(), ownId));

    juce::String caption;

    if (count == 0)
    {
        caption = "No Connection";
    }
    else if (count == 1)
    {
        vorncom::VornConnectionInfo info;
        if (hub->getConnectionInfo (&info, m_linkedIds[0])->valid == 0)
            return; // keep what the caption shows

        // Ends the string at maxNameLength, so fromUTF8 stops there even when the hub filled the
        // buffer to its end.
        info.name[vorncom::maxNameLength] = 0;
        caption = juce::String::fromUTF8 (info.name);
    }
    else
    {
        caption = "Multiple";
    }

    // The text is set and repainted only on a change, so an unchanged caption costs nothing per
    // refresh.
    if (m_linkCaption.getText() != caption)
    {
        m_linkCaption.setText (caption, allStates);
        m_linkCaption.repaint();
    }
}

void VornEditor::updateProductLocked()
{
    auto* hub = m_vornProcessor.getHub();

    if (hub == nullptr)
    {
        // Until the user has read it: again at every refresh.
        m_libraryNotice.openPopup();
        return;
    }

    vorncom::VornConnectionInfo own;
    // Until the hub holds a valid record for this instance, the name field keeps its text.
    if (hub->getConnectionInfo (&own, m_vornProcessor.getUniqueId())->valid == 0)
        return;

    // An empty instance name is given the hub name from getVornName, so the field is not left
    // blank.
    if (m_vornProcessor.getInstanceName().empty())
        m_vornProcessor.setInstanceName (m_vornProcessor.getVornName());

    m_nameField.setText (juce::String::fromUTF8 (m_vornProcessor.getInstanceName().c_str()));
}

void VornEditor::controlValueChanged (ZuJuceControl* control)
{
    // The base class handles the control first; then an edit of the name field is stored in the
    // processor.
    ZuJuceEditorBase::controlValueChanged (control);

    if (control == &m_nameField)
        storeInstanceName();
}

void VornEditor::storeInstanceName()
{
    // Cut before a character that does not fit whole: the hub and every
    // linked receiver read this as UTF-8.
    m_vornProcessor.setInstanceName (m_nameField.getText().toRawUTF8());
}

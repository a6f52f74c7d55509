#pragma once

#include "VornComLibInfo.h"
#include "VornInfoScreen.h"
#include "VornProcessor.h"

#include <editor/ZuJuceEditorBase.h>
#include <gui/buttons/ZuJuceButton.h>
#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>
#include <gui/widgets/ZuJuceTextEdit.h>

#include <array>
#include <memory>
#include <vector>

/**
    Pivlo64's editor, 450 x 117 (its background): the instance's name in an
    editable field ("m_textEditVornDisplay"), the linked receiver or the
    link state in a caption ("m_btnDisplayReceiverConnection": "No
    Connection", the receiver's name, "Multiple"), the Audio Thru toggle
    ("m_btnAudioThru", parameter 4 shown inverted: on shows the filled frame),
    one level bar per channel, laid out by resized from the processor's
    channel count (at least eight places), the about box (an invisible
    hotspot, VornInfoScreen) and the notice that the hub library is missing
    (a "(?)" trigger, VornComLibInfo), which opens by itself at construction
    and at every GUI refresh while the processor has no hub.

    The name reaches the hub only through the processor's IVorn part
    (setInstanceName, which never splits a UTF-8 character); an empty name
    becomes the processor's default ("PIVLO n") at the next GUI refresh.
    Without a hub the name field reads "Invalid PIVLO", dimmed.

    Threads: everything on the message thread. updateProductLocked runs under
    the editor lock (the editor base's GUI refresh), the other hooks do not.
    The GL render thread reads the controls through their own locks.
*/
class VornEditor : public ZuJuceEditorBase
{
public:
    static constexpr int editorWidth = 450;
    static constexpr int editorHeight = 117;
    static constexpr int numMeters = VornProcessor::maxChannels;

    explicit VornEditor (VornProcessor& processor);
    ~VornEditor() override;

    //==============================================================================
    void resized() override;
    void setupProductResources() override;
    void setupProductControls() override;
    void updateProductLocked() override;
    void updateProductDisplay() override;
    void controlValueChanged (ZuJuceControl* control) override;

    //==============================================================================
    /** Bounds of bar index (0 .. 11) for a channel count, in an editor this
        wide: the bars share 134 pixels centred on the editor, 2-pixel gaps up
        to eight channels, 1-pixel gaps above, at least eight places. */
    static juce::Rectangle<int> getMeterBounds (int numChannels, int width, int index);

    /** Whether bar index has a place for this channel count. */
    static bool isMeterShown (int numChannels, int index);

    VornInfoScreen& getInfoScreen() noexcept { return m_infoScreen; }
    VornComLibInfo& getLibraryNotice() noexcept { return m_libraryNotice; }

    /** The name field's text while the processor has no hub. */
    static constexpr const char* invalidNameText = "Invalid PIVLO";

private:
    /** The background, straight from the embedded PNG. */
    void setBackgroundFromResource();

    /** Copies the name field's text into the IVorn part. */
    void storeInstanceName();

    VornProcessor& m_vornProcessor;
    ZuJuceTextEdit m_nameField { "m_textEditVornDisplay" };
    ZuJuceButton m_linkCaption { "m_btnDisplayReceiverConnection" };
    ZuJuceButton m_audioThru { "m_btnAudioThru" };
    std::array<std::unique_ptr<ZuJuceDynamicDisplayLevelMeter>, numMeters> m_meters;
    VornInfoScreen m_infoScreen;
    VornComLibInfo m_libraryNotice;

    // Room for every id the hub may report, allocated once.
    std::vector<int32_t> m_linkedIds = std::vector<int32_t> ((size_t) vorncom::maxConnectionIds);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornEditor)
};

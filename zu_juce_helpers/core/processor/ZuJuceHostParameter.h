#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class ZuJuceProcessorBase;

/** The host's view of one normal parameter. JUCE 7 hosts automate parameter
    objects, not the processor; this object keeps no value of its own and
    forwards everything to the processor's records and per-id answers, so that
    a host's value takes the processor's host-set path (no guarded set, no undo
    step, no echo back to the host) and the default can change at run time.

    Threads: any thread the host chooses may call it, as for any JUCE
    parameter; the value the host last knew is atomic. The processor makes
    its parameters at construction and announces a value on the thread of the
    set that changed it (never the audio thread).

    A host value that is no number, or infinite, is refused whole: the
    processor keeps its value, and its timer tells the host that value again
    (announceRefusedValue) from the message thread, where JUCE's VST3 wrapper
    hears it; inside the host's own set the wrapper drops what a parameter
    announces.
*/
class ZuJuceHostParameter : public juce::HostedAudioProcessorParameter
{
public:
    ZuJuceHostParameter (ZuJuceProcessorBase& owner, int id, const juce::String& parameterID, const juce::String& name);

    int getId() const noexcept { return m_id; }

    /** Tells the host's listeners of a value the processor set, unless it is
        the value the host last set or was told: a host hears only of values
        it does not have (no automation points where nothing changed). */
    void announceValue (float value);

    /** After a refused host value: tells the host the value the processor
        kept (once per refusal). Message thread (the processor's timer). */
    void announceRefusedValue();

    /** The name the processor declared; getName() asks the processor, which may answer otherwise. */
    const juce::String& getDeclaredName() const noexcept { return m_name; }

    //==============================================================================
    juce::String getParameterID() const override { return m_parameterID; }
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    int getNumSteps() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;

private:
    ZuJuceProcessorBase& m_owner;
    const int m_id;
    const juce::String m_parameterID;
    const juce::String m_name;
    std::atomic<float> m_valueKnownToHost;
    std::atomic<bool> m_refusedValuePending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceHostParameter)
};

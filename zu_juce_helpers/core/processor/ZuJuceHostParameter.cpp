/*
 * Passes the host's view of one parameter to the processor's records. Reads come from the record
 * of its id. A finite host value is clamped, kept as the value the host knows, and passed to
 * setParameter. A value that is no number is only noted, so the timer's announceRefusedValue can
 * restate the value the processor kept. announceValue compares with the value the host last knew,
 * so a repeat of that value reaches no listener.
 */
#include "core/processor/ZuJuceHostParameter.h"

#include "core/processor/ZuJuceProcessorBase.h"

#include <cmath>

ZuJuceHostParameter::ZuJuceHostParameter (ZuJuceProcessorBase& owner, int id, const juce::String& parameterID, const juce::String& name)
    : m_owner (owner),
      m_id (id),
      m_parameterID (parameterID),
      m_name (name),
      m_valueKnownToHost (owner.getParameterRecord (id).value)
{
}

void ZuJuceHostParameter::announceValue (float value)
{
    // exchange stores the new value and returns the old one in one step, so two threads announcing
    // the same value send one message, not two.
    if (m_valueKnownToHost.exchange (value) != value)
        sendValueChangedMessageToListeners (value);
}

float ZuJuceHostParameter::getValue() const
{
    return m_owner.getParameterRecord (m_id).value;
}

void ZuJuceHostParameter::announceRefusedValue()
{
    // exchange(false) reads and clears the flag together: several refusals before one timer tick
    // give a single announcement of the kept value.
    if (m_refusedValuePending.exchange (false))
        announceValue (m_owner.getParameterRecord (m_id).value);
}

void ZuJuceHostParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
    {
        // The host now shows what it sent: known as such, the kept value
        // differs from it and is announced at the next timer tick. Nothing
        // more here: this may be the audio thread.
        m_valueKnownToHost = newValue;
        m_refusedValuePending = true;
        return;
    }

    // The clamped value is what the processor keeps, so a later announceValue of that same value
    // stays silent; setParameter gets the raw value and clamps it again itself.
    m_valueKnownToHost = juce::jlimit (0.0f, 1.0f, newValue);
    m_owner.setParameter (m_id, newValue);
}

float ZuJuceHostParameter::getDefaultValue() const
{
    return m_owner.getParameterRecord (m_id).defaultValue;
}

juce::String ZuJuceHostParameter::getName (int maximumStringLength) const
{
    return m_owner.getParameterName (m_id, maximumStringLength);
}

juce::String ZuJuceHostParameter::getText (float value, int maximumStringLength) const
{
    return m_owner.getParameterTextForValue (m_id, value).substring (0, maximumStringLength);
}

float ZuJuceHostParameter::getValueForText (const juce::String& text) const
{
    // The text is read as the normalized value itself, not as display text: "0.25" gives 0.25, "3"
    // gives 1, and text with no number gives 0.
    return juce::jlimit (0.0f, 1.0f, text.getFloatValue());
}

int ZuJuceHostParameter::getNumSteps() const
{
    return m_owner.getParameterNumSteps (m_id);
}

bool ZuJuceHostParameter::isAutomatable() const
{
    return m_owner.isParameterAutomatable (m_id);
}

bool ZuJuceHostParameter::isMetaParameter() const
{
    return m_owner.isMetaParameter (m_id);
}

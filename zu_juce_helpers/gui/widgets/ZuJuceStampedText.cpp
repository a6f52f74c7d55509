/*
 * Gives a button a time stamp. Setting the text or releasing the mouse records the current time
 * and snaps the text fade to state 0's text colour, for frames that read and then consume the
 * stamp under the render lock.
 */
#include "gui/widgets/ZuJuceStampedText.h"

ZuJuceStampedText::ZuJuceStampedText (const juce::String& name)
    : ZuJuceButton (name)
{
}

ZuJuceStampedText::~ZuJuceStampedText() = default;

void ZuJuceStampedText::setStampedText (const juce::String& text)
{
    setText (text, 4);
    setPlainColourMode (true);
    setPaintingIsUnclipped (true);
    stamp();
}

void ZuJuceStampedText::stamp()
{
    const ScopedRenderLock lock (*this);
    const double now = getNowMs();
    m_stampMs = now;
    m_textFade.setTarget (juce::Colour (getStateTextColour (0)), 0, now);
}

std::optional<double> ZuJuceStampedText::getStampMs() const
{
    const ScopedRenderLock lock (*this);
    return m_stampMs;
}

void ZuJuceStampedText::mouseUp (const juce::MouseEvent& event)
{
    // The stamp comes before the base release, which may notify listeners.
    stamp();
    ZuJuceButton::mouseUp (event);
}

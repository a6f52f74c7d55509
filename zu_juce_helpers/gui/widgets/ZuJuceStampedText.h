#pragma once

#include "gui/buttons/ZuJuceButton.h"

#include <optional>

/**
    A text button that remembers when its text was last set or clicked (the
    time stamp, on the toolkit's clock): the base of status texts that fade
    away some time after they appear (ZuJuceFadeOutText). Setting the text
    shows it at once in the text colour of state 0, in plain colour mode,
    painting unclipped; a click stamps it again and then acts as a button.

    Threads: message thread; the stamp and the fade are read by frames under
    the render lock.
*/
class ZuJuceStampedText : public ZuJuceButton
{
public:
    explicit ZuJuceStampedText (const juce::String& name);
    ~ZuJuceStampedText() override;

    /** The text for all states, then stamp. */
    void setStampedText (const juce::String& text);

    /** Time stamp := now; the text colour shows at once. */
    void stamp();

    /** The last stamp, if not yet used up. */
    std::optional<double> getStampMs() const;

    void mouseUp (const juce::MouseEvent&) override;

protected:
    /** Frames use the stamp up (render thread, render lock held). */
    void forgetStamp() noexcept { m_stampMs.reset(); }

    ZuJuceAnimatedColour& getTextFade() noexcept { return m_textFade; }

private:
    std::optional<double> m_stampMs;
    ZuJuceAnimatedColour m_textFade;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceStampedText)
};

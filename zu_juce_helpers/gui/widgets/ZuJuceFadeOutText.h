#pragma once

#include "gui/widgets/ZuJuceStampedText.h"

/**
    A status text that fades out: a given time after its stamp (per state,
    in milliseconds; -1 never), its colour fades to transparent over 100 ms.
    It draws its border and the text of state 0 in the fading colour.

    Threads: setFadeDelay on the message thread; paintGL on the render
    thread under the button's paint lock.
*/
class ZuJuceFadeOutText : public ZuJuceStampedText
{
public:
    explicit ZuJuceFadeOutText (const juce::String& name);
    ~ZuJuceFadeOutText() override;

    /** Milliseconds after the stamp at which state index (0-3, 4 = all) fades; -1: never. */
    void setFadeDelay (int index, int delayMs) noexcept;

    /** The text colour now (render thread, or under the render lock). */
    juce::Colour getCurrentTextColour();

    void paintGL (juce::uint32 elapsedMs) override;

private:
    std::array<std::atomic<int>, 4> m_fadeDelaysMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceFadeOutText)
};

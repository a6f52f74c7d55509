/*
 * Fades a stamped status text out: each frame checks whether the delay set for the current state
 * has passed since the stamp, and if it has, starts a 100 ms fade of that state's colour to
 * transparent.
 */
#include "gui/widgets/ZuJuceFadeOutText.h"

namespace
{
constexpr int fadeMs = 100;
}

ZuJuceFadeOutText::ZuJuceFadeOutText (const juce::String& name)
    : ZuJuceStampedText (name)
{
    // -1 in every state: a stamp never fades until a delay is set.
    for (auto& delay : m_fadeDelaysMs)
        delay.store (-1, std::memory_order_relaxed);
}

ZuJuceFadeOutText::~ZuJuceFadeOutText() = default;

void ZuJuceFadeOutText::setFadeDelay (int index, int delayMs) noexcept
{
    // Index 4 sets all four states, and any other index outside 0 to 3 sets none.
    for (int i = 0; i < 4; ++i)
        if (index == i || index == 4)
            m_fadeDelaysMs[(size_t) i].store (delayMs, std::memory_order_relaxed);
}

juce::Colour ZuJuceFadeOutText::getCurrentTextColour()
{
    return getTextFade().getCurrent (getNowMs());
}

void ZuJuceFadeOutText::paintGL (juce::uint32)
{
    const juce::ScopedLock paintLock (getPaintLock());

    const double now = getNowMs();
    const int state = getStateIndex();
    const int delay = m_fadeDelaysMs[(size_t) state].load (std::memory_order_relaxed);
    const auto stampMs = getStampMs();
    if (stampMs.has_value() && delay >= 0 && now - *stampMs >= (double) delay)
    {
        getTextFade().setTarget (juce::Colour (getStateTextColour (state)).withAlpha ((juce::uint8) 0), fadeMs, now);
        // The stamp is forgotten, so the fade starts once per stamp. Example: with a delay of 2000
        // and a stamp at 1000 ms, the fade starts at the first frame at or after 3000 and ends 100
        // ms later.
        forgetStamp();
    }

    paintBorderGL();
    const auto colour = getTextFade().getCurrent (now).getARGB();
    drawText (getStateText (0), &colour);
}

/*
 * Turns a highlight flag and the time it ended into a level: 1 while highlighted and through the
 * hold, then a linear fall to 0.
 */
#include "gui/controls/ZuJuceHighlightLevel.h"

void ZuJuceHighlightLevel::setHighlighted (bool highlighted, double nowMs) noexcept
{
    if (highlighted == isHighlighted())
        return;

    // Only the end of a highlight is timed; the start needs no time because the level is 1 at
    // once.
    if (! highlighted)
        m_endMs.store (nowMs, std::memory_order_relaxed);
    m_highlighted.store (highlighted, std::memory_order_relaxed);
}

float ZuJuceHighlightLevel::getLevel (double nowMs) const noexcept
{
    if (isHighlighted())
        return 1.0f;

    const double sinceEnd = nowMs - m_endMs.load (std::memory_order_relaxed);
    if (sinceEnd <= holdMs)
        return 1.0f;
    // For example, 150 ms after the end the level is 1 - (150 - 50) / 200 = 0.5.
    return (float) juce::jlimit (0.0, 1.0, 1.0 - (sinceEnd - holdMs) / fallMs);
}

#include "gui/controls/ZuJuceAnimatedColour.h"

juce::Colour ZuJuceAnimatedColour::getCurrent (double nowMs) noexcept
{
    if (m_start == m_target)
        return m_target;

    const auto elapsed = (juce::int64) nowMs - m_startTimeMs;
    if (elapsed >= m_durationMs)
    {
        m_start = m_target;
        return m_target;
    }

    const auto proportion = juce::jlimit (0.0f, 1.0f, (float) elapsed / (float) m_durationMs);
    return m_start.interpolatedWith (m_target, proportion);
}

void ZuJuceAnimatedColour::setTarget (juce::Colour c, int durationMs, double nowMs) noexcept
{
    const auto now = (juce::int64) nowMs;
    const auto current = getCurrent (nowMs);

    if (c == m_target && (current == c || durationMs >= m_startTimeMs + m_durationMs - now))
        return;

    m_start = current;
    m_target = c;
    m_startTimeMs = now;
    m_durationMs = durationMs;
}

void ZuJuceAnimatedColour::setImmediately (juce::Colour c) noexcept
{
    m_start = c;
    m_target = c;
}

juce::Colour highlightColourOf (juce::Colour c) noexcept
{
    return c.interpolatedWith (juce::Colours::white, 0.2f);
}

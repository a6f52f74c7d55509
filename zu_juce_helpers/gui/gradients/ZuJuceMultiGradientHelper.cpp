#include "gui/gradients/ZuJuceMultiGradientHelper.h"

juce::uint32 ZuJuceMultiGradientHelper::colourGradientAt (float x) const noexcept
{
    x = juce::jlimit (0.0f, 1.0f, x);

    if (m_stops.isEmpty())
        return 0xFFFFFFFF;

    const auto& first = m_stops.getReference (0);
    const auto& last = m_stops.getReference (m_stops.size() - 1);
    if (m_stops.size() == 1 || x < first.position)
        return first.colour;
    if (x > last.position)
        return last.colour;

    for (int i = 0; i < m_stops.size(); ++i)
    {
        const auto& stop = m_stops.getReference (i);
        if (stop.position == x)
            return stop.colour;

        if (stop.position > x && i > 0)
        {
            const auto& below = m_stops.getReference (i - 1);
            const auto span = stop.position - below.position;
            const auto proportion = span > 0.0f ? (x - below.position) / span : 0.0f;
            return juce::Colour (below.colour).interpolatedWith (juce::Colour (stop.colour), proportion).getARGB();
        }
    }
    return last.colour;
}

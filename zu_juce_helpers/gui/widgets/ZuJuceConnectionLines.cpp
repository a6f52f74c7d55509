/*
 * Draws lines in one colour from the centre of a source component to the centre of each target.
 * Each centre is converted into this component's coordinates every frame, so the lines follow
 * moved controls. setConnections replaces all three settings under the render lock.
 */
#include "gui/widgets/ZuJuceConnectionLines.h"

using namespace juce::gl;

ZuJuceConnectionLines::ZuJuceConnectionLines (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
}

ZuJuceConnectionLines::~ZuJuceConnectionLines() = default;

void ZuJuceConnectionLines::setConnections (juce::Component* from, std::vector<juce::Component*> to, juce::uint32 colour)
{
    const ScopedRenderLock lock (*this);
    m_from = from;
    m_to = std::move (to);
    m_lineColour = colour;
}

juce::Point<int> ZuJuceConnectionLines::centreOf (juce::Component& component) const
{
    return getLocalPoint (&component, component.getLocalBounds().getCentre());
}

void ZuJuceConnectionLines::paintGL (juce::uint32)
{
    if (m_from == nullptr)
        return;

    // With no source nothing is drawn, and null targets are skipped.
    const auto start = centreOf (*m_from);
    setCapability (GL_TEXTURE_2D, false);
    setColour (m_lineColour);
    for (auto* target : m_to)
        if (target != nullptr)
            drawGlLine (start, centreOf (*target));
}

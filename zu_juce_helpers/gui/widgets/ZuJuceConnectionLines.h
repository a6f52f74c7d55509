#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

#include <vector>

/**
    Lines in one colour from the centre of one component to the centre of
    each component of a list (all in this component's coordinates): which
    controls belong together. The components are not owned and must share a
    top-level component with this one.

    Threads: setters on the message thread under the render lock; paintGL on
    the render thread.
*/
class ZuJuceConnectionLines : public ZuJuceControlWithHelpers
{
public:
    explicit ZuJuceConnectionLines (const juce::String& name);
    ~ZuJuceConnectionLines() override;

    void setConnections (juce::Component* from, std::vector<juce::Component*> to, juce::uint32 colour);

    void paintGL (juce::uint32 elapsedMs) override;

private:
    juce::Point<int> centreOf (juce::Component& component) const;

    juce::Component* m_from = nullptr;
    std::vector<juce::Component*> m_to;
    juce::uint32 m_lineColour = 0xFFFFFFFF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceConnectionLines)
};

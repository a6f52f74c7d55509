#pragma once

#include "gui/gradients/ZuJuceMultiGradientHelper.h"
#include "gui/opengl/ZuOglChildComponent.h"

#include <vector>

/**
    A decorative component that fills its bounds with a gradient of any
    number of stops along one axis (the helper's horizontal flag: left to
    right, else top to bottom). OpenGL draws one quad between each pair of
    consecutive stops, in the order stored; fewer than two stops draw
    nothing there. The juce::Graphics paint fills with a linear gradient of
    every stop (one stop: a solid fill); as JUCE's gradients do, it runs from
    the first colour at the start, wherever the first stop stands, and holds
    the last colour after the last stop.

    Threads: stops are set on the message thread under the root's render lock
    (setStops does it); paintGL on the render thread, paint on the message
    thread.
*/
class ZuJuceMultiGradient : public ZuOglChildComponent,
                            public ZuJuceMultiGradientHelper
{
public:
    explicit ZuJuceMultiGradient (const juce::String& name = "ZuJuceMultiGradient");
    ~ZuJuceMultiGradient() override;

    /** Replaces the stops, between frames. */
    void setStops (const std::vector<Stop>& stops);

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    juce::String getTypeName() const override { return "ZuJuceMultiGradient"; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceMultiGradient)
};

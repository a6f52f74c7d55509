#include "gui/gradients/ZuJuceMultiGradient.h"

using namespace juce::gl;

ZuJuceMultiGradient::ZuJuceMultiGradient (const juce::String& name)
    : ZuOglChildComponent (name)
{
}

ZuJuceMultiGradient::~ZuJuceMultiGradient() = default;

void ZuJuceMultiGradient::setStops (const std::vector<Stop>& stops)
{
    const ScopedRenderLock lock (*this);
    clearStops();
    for (const auto& stop : stops)
        addStop (stop.position, stop.colour);
}

void ZuJuceMultiGradient::paintGL (juce::uint32)
{
    const auto& stops = getStops();
    if (stops.size() < 2)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const bool horizontal = isHorizontal();

    auto& gl = ZuOglFunctions::current();
    ZuOglComponentUser::setColour (stops.getReference (0).colour);
    applyState();
    gl.glBegin (GL_QUADS);
    for (int i = 0; i + 1 < stops.size(); ++i)
    {
        const auto& from = stops.getReference (i);
        const auto& to = stops.getReference (i + 1);

        ZuOglComponentUser::setColour (from.colour);
        if (horizontal)
        {
            vertex (w * from.position, h);
            vertex (w * from.position, 0.0f);
            ZuOglComponentUser::setColour (to.colour);
            vertex (w * to.position, 0.0f);
            vertex (w * to.position, h);
        }
        else
        {
            vertex (0.0f, h * from.position);
            vertex (w, h * from.position);
            ZuOglComponentUser::setColour (to.colour);
            vertex (w, h * to.position);
            vertex (0.0f, h * to.position);
        }
    }
    gl.glEnd();
}

void ZuJuceMultiGradient::paint (juce::Graphics& g)
{
    const auto& stops = getStops();
    if (stops.isEmpty())
        return;

    if (stops.size() == 1)
    {
        g.setColour (juce::Colour (stops.getReference (0).colour));
        g.fillRect (getLocalBounds());
        return;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::ColourGradient gradient;
    gradient.isRadial = false;
    gradient.point1 = isHorizontal() ? juce::Point<float> (0.0f, h / 2.0f) : juce::Point<float> (w / 2.0f, 0.0f);
    gradient.point2 = isHorizontal() ? juce::Point<float> (w, h / 2.0f) : juce::Point<float> (w / 2.0f, h);
    for (const auto& stop : stops)
        gradient.addColour (juce::jlimit (0.0, 1.0, (double) stop.position), juce::Colour (stop.colour));

    // JUCE wants its first colour at 0 and at least two colours. Its table
    // starts with the first colour at 0 wherever that colour stands, so
    // moving it there paints the same picture; one colour left (stops that
    // all sit at 0 replace each other) fills alone.
    if (gradient.getNumColours() < 2)
    {
        g.setColour (gradient.getColour (0));
        g.fillRect (getLocalBounds());
        return;
    }
    if (gradient.getColourPosition (0) > 0.0)
    {
        auto fromZero = gradient;
        fromZero.clearColours();
        fromZero.addColour (0.0, gradient.getColour (0));
        for (int i = 1; i < gradient.getNumColours(); ++i)
            fromZero.addColour (gradient.getColourPosition (i), gradient.getColour (i));
        gradient = fromZero;
    }

    g.setGradientFill (gradient);
    g.fillRect (getLocalBounds());
}

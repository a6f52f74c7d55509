#include "editor/ZuJuceNoOpenGlView.h"

ZuJuceNoOpenGlView::ZuJuceNoOpenGlView()
{
    setName ("No OpenGL View");
    setOpaque (true);
    setInterceptsMouseClicks (true, true);
}

void ZuJuceNoOpenGlView::setProductName (const juce::String& name)
{
    if (name != m_productName)
    {
        m_productName = name;
        repaint();
    }
}

void ZuJuceNoOpenGlView::setProblem (const juce::String& problem, bool stillTrying)
{
    if (problem != m_problem || stillTrying != m_stillTrying)
    {
        m_problem = problem;
        m_stillTrying = stillTrying;
        repaint();
    }
}

juce::StringArray ZuJuceNoOpenGlView::getMessageLines() const
{
    juce::StringArray lines;
    lines.add (juce::String ("OpenGL is not available, so this window cannot draw its controls. ")
               + (m_stillTrying ? "Trying again..." : "Click here to try again once the graphics driver works."));
    lines.add ("The plug-in keeps working: sound, parameters and settings are not affected.");

    // Last, as it may be long (all of it is in the log).
    if (m_problem.isNotEmpty())
        lines.add ("Why: " + m_problem);
    return lines;
}

void ZuJuceNoOpenGlView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (frameColour));
    g.drawRect (area, 1);

    // Small editors (117 pixels high) hold the name and six lines of text.
    auto inner = area.reduced (8, 5);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText (m_productName, inner.removeFromTop (19), juce::Justification::centredLeft, true);

    const auto lines = getMessageLines();
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    for (int i = 0; i < lines.size(); ++i)
    {
        const bool reason = lines[i].startsWith ("Why: ");
        text.append ((i > 0 ? "\n" : "") + lines[i], juce::Font (reason ? 10.5f : 11.5f), juce::Colour (reason ? 0xffa0a4aa : 0xffe0e0e0));
    }

    juce::TextLayout layout;
    layout.createLayout (text, (float) inner.getWidth());
    const juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (inner);
    layout.draw (g, inner.toFloat());
}

void ZuJuceNoOpenGlView::mouseUp (const juce::MouseEvent& event)
{
    if (onClick && getLocalBounds().contains (event.getPosition()))
        onClick();
}

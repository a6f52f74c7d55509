/*
 * Keeps a progress bar's text in step with its value and settings, and paints it. Every setter and
 * valueChanged rebuild the text while holding the bar's lock. paintGL reads that text and the
 * colours under the same lock, so a frame sees one whole set of them.
 */
#include "gui/widgets/ZuJuceProgressBar.h"

using namespace juce::gl;

ZuJuceProgressBar::ZuJuceProgressBar (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
    setBackgroundColour (0xFF202020);
    // The text is built at once, so it is valid before any value change.
    updateText();
}

ZuJuceProgressBar::~ZuJuceProgressBar() = default;

void ZuJuceProgressBar::setMode (int mode)
{
    const juce::ScopedLock lock (m_lock);
    m_mode = mode;
    updateText();
}

void ZuJuceProgressBar::setRange (float start, float range)
{
    const juce::ScopedLock lock (m_lock);
    m_rangeStart = start;
    m_range = range;
    updateText();
}

void ZuJuceProgressBar::setLabels (const juce::String& label, const juce::String& doneLabel)
{
    const juce::ScopedLock lock (m_lock);
    m_label = label;
    m_doneLabel = doneLabel;
    updateText();
}

void ZuJuceProgressBar::setColours (juce::uint32 background, juce::uint32 bar, juce::uint32 text, juce::uint32 border)
{
    // The background colour belongs to the base control and is set outside the bar's lock.
    setBackgroundColour (background);
    const juce::ScopedLock lock (m_lock);
    m_barColour = bar;
    m_textColour = text;
    m_borderColour = border;
}

juce::String ZuJuceProgressBar::getProgressText() const
{
    const juce::ScopedLock lock (m_lock);
    return m_text;
}

void ZuJuceProgressBar::valueChanged()
{
    const juce::ScopedLock lock (m_lock);
    updateText();
}

void ZuJuceProgressBar::updateText()
{
    // Callers hold m_lock, except the constructor, which runs before any frame.
    const auto value = getValue();
    if (value >= 1.0f && m_doneLabel.isNotEmpty())
        m_text = m_doneLabel;
    else if (m_mode == percentMode)
        m_text = (m_range > 100.0f ? juce::String (value * 100.0f, 1) : juce::String ((int) (value * 100.0f))) + "%";
    else if (m_mode == valueMode)
        m_text = juce::String ((int) (m_range * value + m_rangeStart));
    else
        m_text = m_label;
}

void ZuJuceProgressBar::paintGL (juce::uint32)
{
    const juce::ScopedLock lock (m_lock);
    const auto bounds = getLocalBounds();

    setCapability (GL_TEXTURE_2D, false);
    fillRect (bounds, getBackgroundColour());
    // The bar's width is truncated: a width of 200 at value 0.333 gives 66 pixels.
    fillRect (bounds.withWidth ((int) ((float) bounds.getWidth() * getValue())), m_barColour);
    drawTextWithOwnFont (m_text, bounds, m_textColour);

    // Texturing is switched off again after the text, so the outline draws as flat colour.
    setCapability (GL_TEXTURE_2D, false);
    setColour (m_borderColour);
    drawRect (bounds);
}

/*
 * Gives a drawer a font and text settings. ensureFont adopts the root's default font on first use
 * unless one was chosen. drawText and drawMarkedText draw under m_lock in the given or stored
 * colour. applyMarkup strips the marker characters from a text and records which of the remaining
 * characters were marked.
 */
#include "gui/fonts/ZuJuceOglFontUser.h"

#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

ZuJuceOglFontUser::ZuJuceOglFontUser() = default;

ZuJuceOglFontUser::~ZuJuceOglFontUser() = default;

// Empty hook, called when ensureFont adopts the root's default font.
void ZuJuceOglFontUser::fontChanged() {}

void ZuJuceOglFontUser::ensureFont()
{
    // The default is taken only when neither pointer is set. Since current is then copied from
    // chosen on every call, a current font set without a chosen one becomes null.
    if (m_chosenFont == nullptr && m_currentFont == nullptr)
    {
        if (auto* root = getRoot())
        {
            m_chosenFont = root->getDefaultFont();
            fontChanged();
        }
    }
    m_currentFont = m_chosenFont;
}

void ZuJuceOglFontUser::drawText (juce::Rectangle<int> area, const juce::String& text, juce::uint32 colour, int justification, const juce::String& alignmentText)
{
    ensureFont();

    const juce::ScopedLock sl (m_lock);
    // Falls back to the chosen font when there is no current one.
    auto* font = m_currentFont != nullptr ? m_currentFont : m_chosenFont;
    if (text.isEmpty() || font == nullptr)
        return;

    setColour (colour);
    font->drawText (area, text, justification, alignmentText);
}

void ZuJuceOglFontUser::drawTextWithOwnFont (const juce::String& text, juce::Rectangle<int> area, std::optional<juce::uint32> colour)
{
    const juce::ScopedLock sl (m_lock);
    // juce::CriticalSection is re-entrant, so drawText can take m_lock again while this call holds
    // it.
    drawText (area, text, colour.value_or (m_textColour), m_justification, m_alignmentText);
}

void ZuJuceOglFontUser::drawMarkedText (const juce::String& text, juce::Rectangle<int> area, const ZuJuceOglTextMarkup& markup)
{
    ensureFont();

    const juce::ScopedLock sl (m_lock);
    setColour (m_textColour);
    if (text.isNotEmpty() && m_currentFont != nullptr)
        m_currentFont->drawMarkedText (area, text, m_justification, m_alignmentText, markup);
}

juce::String ZuJuceOglFontUser::applyMarkup (const juce::String& text)
{
    if (! m_markupOn)
        return text;

    // The bits are sized to the stripped text, one per character that remains.
    auto result = text.removeCharacters (m_markup.markerCharacters);
    auto& bits = m_markup.highlightBits;
    bits.assign ((size_t) result.length(), false);

    // A "#" marks the character after it; the read stops at the end of the
    // source even when markers there have nothing left to mark.
    auto source = text.getCharPointer();
    // With "#" as marker, "a#bc" becomes "abc". Step 0 reads 'a' (false). Step 1 reads '#', sets
    // bits[1] and skips '#' and 'b'. Step 2 reads 'c' (false). The result is {0, 1, 0}.
    for (size_t i = 0; i < bits.size() && ! source.isEmpty(); ++i)
    {
        if (*source == '#')
        {
            bits[i] = true;
            ++source;
            if (! source.isEmpty())
                ++source;
        }
        else
        {
            ++source;
        }
    }
    return result;
}

void ZuJuceOglFontUser::setAlignmentText (const juce::String& text)
{
    m_alignmentText = text;
}

#pragma once

#include "core/processor/ZuJuceChannelUser.h"
#include "gui/fonts/ZuJuceOglTextMarkup.h"
#include "gui/opengl/ZuOglComponentUser.h"

#include <optional>

class ZuJuceOglFont;

/**
    The mix-in through which controls and panels draw text with the bitmap
    fonts: a text colour, a chosen font (the root's 14-pixel font when the
    owner chose none), a justification (0 left, 2 centred, else right), an
    alignment text and an optional highlight markup.

    Threads: the drawing calls on the render thread inside a frame, serialised
    by the user's own (re-entrant) lock. The setters on the message thread:
    a drawn object's owner calls them under the root's render lock
    (ZuOglComponentUser::ScopedRenderLock) so that no frame reads a half-set
    text or font.

    @see ZuJuceOglFont
*/
class ZuJuceOglFontUser : public virtual ZuOglComponentUser,
                          public virtual ZuJuceChannelUser
{
public:
    ZuJuceOglFontUser();
    ~ZuJuceOglFontUser() override;

    //==============================================================================
    /** Called after a font was chosen (by ensureFont, and by owners after
        setFont); empty. */
    virtual void fontChanged();

    /** When no font was chosen and the object has a root: chooses the root's
        14-pixel font and calls fontChanged. Then current font := chosen font. */
    void ensureFont();

    /** ensureFont, then (for a non-empty text) wanted colour := colour and
        the current font draws the text. Nothing without a font. */
    void drawText (juce::Rectangle<int> area, const juce::String& text, juce::uint32 colour, int justification, const juce::String& alignmentText);

    /** drawText with the given colour (or the text colour), the member
        justification and alignment text. */
    void drawTextWithOwnFont (const juce::String& text, juce::Rectangle<int> area, std::optional<juce::uint32> colour = std::nullopt);

    /** wanted colour := the text colour; then (for a non-empty text) the
        current font draws it with the member justification, alignment text
        and the given markup's colours. */
    void drawMarkedText (const juce::String& text, juce::Rectangle<int> area, const ZuJuceOglTextMarkup& markup);

    /** With markup on: the text without the marker characters, and one
        highlight bit per remaining character, set where the source has a
        "#" (which then covers the character after it). With markup off: the
        text unchanged, the bits untouched. */
    juce::String applyMarkup (const juce::String& text);

    //==============================================================================
    void setFont (ZuJuceOglFont* font) noexcept { m_chosenFont = font; }
    ZuJuceOglFont* getFont() const noexcept { return m_chosenFont; }
    ZuJuceOglFont* getCurrentFont() const noexcept { return m_currentFont; }

    void setTextColour (juce::uint32 colour) noexcept { m_textColour = colour; }
    juce::uint32 getTextColour() const noexcept { return m_textColour; }

    void setJustification (int justification) noexcept { m_justification = justification; }
    int getJustification() const noexcept { return m_justification; }

    void setAlignmentText (const juce::String& text);
    const juce::String& getAlignmentText() const noexcept { return m_alignmentText; }

    void setMarkupOn (bool shouldUseMarkup) noexcept { m_markupOn = shouldUseMarkup; }
    bool isMarkupOn() const noexcept { return m_markupOn; }
    ZuJuceOglTextMarkup& getMarkup() noexcept { return m_markup; }

private:
    juce::uint32 m_textColour = 0xFFFFFFFF;
    ZuJuceOglFont* m_currentFont = nullptr;
    ZuJuceOglFont* m_chosenFont = nullptr;
    juce::CriticalSection m_lock;
    bool m_markupOn = false;
    ZuJuceOglTextMarkup m_markup;
    int m_justification = 2;
    juce::String m_alignmentText;

    JUCE_DECLARE_NON_COPYABLE (ZuJuceOglFontUser)
};

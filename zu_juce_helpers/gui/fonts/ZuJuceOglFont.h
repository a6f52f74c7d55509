#pragma once

#include "gui/fonts/ZuJuceOglFontMetrics.h"
#include "gui/fonts/ZuJuceOglTextMarkup.h"
#include "gui/opengl/ZuOglComponentTexture.h"

/**
    A bitmap font: a metrics record (where each glyph lies in the sheet) and
    the sheet as a texture. Draws a string as one textured quad per code
    point, in the root's wanted colour, which the texture environment
    (GL_MODULATE) multiplies with the white glyphs of the sheet.

    The root makes the framework's nine fonts in its setEditor; a product
    makes fonts of its own with init().

    Threads: the drawing calls on the render thread inside a frame;
    getTextWidth, fitText and the metrics anywhere (they read only constant
    tables); init and setEditor on the message thread.

    @see ZuJuceOglFontUser, ZuJuceOglFontMetrics
*/
class ZuJuceOglFont : public ZuOglComponentUser
{
public:
    /** No metrics; the sheet texture named "<font>". */
    ZuJuceOglFont();
    ~ZuJuceOglFont() override;

    /** Passes the editor on to the sheet texture too. */
    void setEditor (ZuOglEditor* editor) override;

    /** Takes the root's editor (when a root is given) and the metrics; with
        metrics, decodes the sheet from the product's resource of that name. */
    void init (const juce::String& resourceName, const ZuJuceOglFontMetrics* metrics, ZuOglComponent* root);

    void setMetrics (const ZuJuceOglFontMetrics* metrics) noexcept { m_metrics = metrics; }
    const ZuJuceOglFontMetrics* getMetrics() const noexcept { return m_metrics; }

    /** 0 without metrics. */
    int getLineHeight() const noexcept;

    ZuOglComponentTexture& getTexture() noexcept { return m_texture; }

    //==============================================================================
    /** The sum of the advances of the text's code points; code points
        outside 10..2048 add 0, and a font without metrics measures 0. */
    int getTextWidth (const juce::String& text) const noexcept;

    /** The text itself when it fits (or is empty); else the longest prefix
        followed by "..." that fits; empty when not even "..." fits. */
    juce::String fitText (const juce::String& text, int maximumWidth) const;

    //==============================================================================
    /** Draws the text in the root's wanted colour, vertically centred on the
        line height (integer division: a low rectangle starts above it).
        Justification 0 starts at the left edge, 2 centres, anything else
        aligns right; a non-empty alignment text decides the offset in place
        of the text. A text wider than the rectangle is not clipped. */
    void drawText (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignmentText);

    /** As drawText; character i takes the markup's highlight colour when its
        bit is set, else its normal colour. */
    void drawMarkedText (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignmentText, const ZuJuceOglTextMarkup& markup);

    /** wanted colour := colour, then drawText without an alignment text. */
    void drawTextInColour (juce::Rectangle<int> area, const juce::String& text, juce::uint32 colour, int justification);

private:
    void drawGlyphs (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignmentText, const ZuJuceOglTextMarkup* markup);

    const ZuJuceOglFontMetrics* m_metrics = nullptr;
    ZuOglComponentTexture m_texture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceOglFont)
};

/*
 * Draws text from a bitmap sheet. The metrics give each code point's rectangle and advance; the
 * sheet texture is uploaded at draw time, and each code point becomes one quad. drawText,
 * drawMarkedText and drawTextInColour all go through drawGlyphs, which saves and restores the
 * root's render state around the quads. getTextWidth and fitText read only the metrics.
 */
#include "gui/fonts/ZuJuceOglFont.h"

#include "gui/opengl/ZuOglComponent.h"

using namespace juce::gl;

ZuJuceOglFont::ZuJuceOglFont()
{
    m_texture.setName ("<font>");
}

ZuJuceOglFont::~ZuJuceOglFont() = default;

void ZuJuceOglFont::setEditor (ZuOglEditor* editor)
{
    // Keeps the sheet texture on the same editor as the font.
    ZuOglComponentUser::setEditor (editor);
    m_texture.setEditor (editor);
}

void ZuJuceOglFont::init (const juce::String& resourceName, const ZuJuceOglFontMetrics* metrics, ZuOglComponent* root)
{
    // Without a root the current editor is kept.
    if (root != nullptr)
        setEditor (root->getEditor());

    m_metrics = metrics;
    // Without metrics no sheet is loaded, and widths and line height measure 0.
    if (metrics != nullptr)
        m_texture.loadImage (resourceName);
}

int ZuJuceOglFont::getLineHeight() const noexcept
{
    return m_metrics != nullptr ? m_metrics->getLineHeight() : 0;
}

int ZuJuceOglFont::getTextWidth (const juce::String& text) const noexcept
{
    if (m_metrics == nullptr)
        return 0;

    int width = 0;
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        width += m_metrics->getWidth (t.getAndAdvance());
    return width;
}

juce::String ZuJuceOglFont::fitText (const juce::String& text, int maximumWidth) const
{
    if (text.isEmpty() || getTextWidth (text) <= maximumWidth)
        return text;

    const juce::String ellipsis ("...");
    if (getTextWidth (ellipsis) > maximumWidth)
        return {};

    const int length = text.length();
    // Cuts one code point at a time from the end and measures each candidate. With 5-pixel glyphs
    // and a maximum of 20, "Hello" (25) fails; "Hell..." (35) down to "H..." (20) are tried, and
    // "H..." fits.
    for (int cut = 1; cut <= length; ++cut)
    {
        auto candidate = text.dropLastCharacters (cut) + ellipsis;
        if (getTextWidth (candidate) <= maximumWidth)
            return candidate;
    }
    return ellipsis;
}

//==============================================================================
void ZuJuceOglFont::drawText (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignmentText)
{
    drawGlyphs (area, text, justification, alignmentText, nullptr);
}

void ZuJuceOglFont::drawMarkedText (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignmentText, const ZuJuceOglTextMarkup& markup)
{
    drawGlyphs (area, text, justification, alignmentText, &markup);
}

void ZuJuceOglFont::drawTextInColour (juce::Rectangle<int> area, const juce::String& text, juce::uint32 colour, int justification)
{
    if (auto* root = getRoot())
        root->getWantedState().colour = colour;

    drawText (area, text, justification, {});
}

void ZuJuceOglFont::drawGlyphs (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignmentText, const ZuJuceOglTextMarkup* markup)
{
    auto* root = getRoot();
    if (m_metrics == nullptr || root == nullptr)
        return;

    root->saveRenderState();

    const int lineHeight = m_metrics->getLineHeight();
    auto x = (float) area.getX();
    // Area height 20 and line height 14 start the text 3 pixels down; area height 15 and line
    // height 20 start it 2 pixels above the area.
    const auto y = (float) (area.getY() + (area.getHeight() - lineHeight) / 2);

    if (justification != 0)
    {
        // With width 100 and text width 40, justification 2 gives an offset of 30 and any other
        // non-zero value gives 60.
        int offset = area.getWidth() - getTextWidth (alignmentText.isEmpty() ? text : alignmentText);
        if (justification == 2)
            offset /= 2;
        x += (float) offset;
    }

    // The upload comes first because sx and sy, read from the texture, turn sheet pixels into
    // texture coordinates.
    m_texture.upload (root);
    const float sx = m_texture.getScaleX(), sy = m_texture.getScaleY();

    auto& gl = ZuOglFunctions::current();
    root->applyRenderState();
    gl.glBegin (GL_QUADS);

    // index counts code points, the same positions the markup's bits are indexed by.
    size_t index = 0;
    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++index)
    {
        const auto glyph = m_metrics->getGlyph (t.getAndAdvance());
        const auto advance = (float) (glyph.right - glyph.left);

        if (markup != nullptr)
            setColour (markup->isHighlighted (index) ? markup->highlightColour : markup->normalColour);

        gl.glTexCoord2f ((float) glyph.left * sx, (float) glyph.top * sy);
        vertex (x, y);
        gl.glTexCoord2f ((float) glyph.left * sx, (float) glyph.bottom * sy);
        vertex (x, y + (float) lineHeight);
        gl.glTexCoord2f ((float) glyph.right * sx, (float) glyph.bottom * sy);
        vertex (x + advance, y + (float) lineHeight);
        gl.glTexCoord2f ((float) glyph.right * sx, (float) glyph.top * sy);
        vertex (x + advance, y);

        // A code point outside the table has an empty rectangle, so it draws a zero-width quad and
        // does not move x.
        x += advance;
    }

    gl.glEnd();
    // Restores the state saved at the start, so colour and texturing changes do not reach later
    // drawing.
    root->restoreRenderState();
}

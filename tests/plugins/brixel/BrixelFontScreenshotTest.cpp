// Brixel64's two fonts drawn from its embedded sheets on a real context
// (Mesa under Xvfb): the captions, percentages and dB texts the editor
// writes, in the 44-pixel text font and the big letters. The picture goes to
// <build>/screenshots.

#include "BrixelFontTables.h"

#include <BrixelBinaryData.h>
#include <ZuOglHarness.h>
#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/opengl/ZuOglChildComponent.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** One line of text in a font whose sheet comes from Brixel64's table. */
class SheetText : public ZuOglChildComponent
{
public:
    SheetText (const char* sheetName, const ZuJuceOglFontMetrics& metrics, const juce::String& textToDraw)
        : ZuOglChildComponent (sheetName), m_text (textToDraw)
    {
        int size = 0;
        const auto* data = BrixelBinaryData::getNamedResource (sheetName, size);
        m_font.setMetrics (&metrics);
        if (data != nullptr)
            m_font.getTexture().setImage (juce::ImageFileFormat::loadFrom (data, (size_t) size));
    }

    void setEditor (ZuOglEditor* editor) override
    {
        ZuOglChildComponent::setEditor (editor);
        m_font.setEditor (editor);
    }

    void paintGL (juce::uint32) override { m_font.drawTextInColour (getLocalBounds(), m_text, 0xFFFFFFFF, 0); }

    ZuJuceOglFont& getFont() noexcept { return m_font; }

private:
    ZuJuceOglFont m_font;
    juce::String m_text;
};

int inkedPixels (const juce::Image& shot, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += shot.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    return n;
}
} // namespace

TEST (BrixelFontScreenshotTest, BothFontsFromTheirSheets)
{
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    SheetText text44 ("FONT_FontText44_png", BrixelFonts::fontText44, "A B X Y 50% -3.5 dB");
    SheetText big ("FONT_BrixelBigLetters_png", BrixelFonts::bigLetters, "A B X Y 62% " + juce::String::charToString (0xE9));
    ASSERT_TRUE (text44.getFont().getTexture().getImage().isValid());
    ASSERT_TRUE (big.getFont().getTexture().getImage().isValid());

    auto harness = std::make_unique<ZuOglHarness> (460, 110);
    harness->addChild (text44, { 5, 5, 450, 44 });
    harness->addChild (big, { 5, 55, 450, 48 });
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (3));
    const auto shot = harness->capture ("brixel-fonts");
    harness.reset(); // the window goes before the texts it draws
    ASSERT_TRUE (shot.isValid());

    // Each caption's glyph box has ink; the space between them has none.
    const int aWidth = BrixelFonts::fontText44.getWidth ('A');
    EXPECT_GT (inkedPixels (shot, { 5, 5, aWidth, 44 }), 100) << "'A' in the text font";
    EXPECT_GT (inkedPixels (shot, { 5, 55, BrixelFonts::bigLetters.getWidth ('A'), 48 }), 150) << "'A' in the big letters";
    EXPECT_EQ (inkedPixels (shot, { 5 + aWidth + 2, 5, BrixelFonts::fontText44.getWidth (' ') - 4, 44 }), 0) << "the space";
    EXPECT_GT (inkedPixels (shot, { 5, 55, 450, 48 }), inkedPixels (shot, { 5, 5, 200, 44 })) << "bold and larger";
}

#include <VornBinaryData.h>
#include <ZuFontSheetCheck.h>
#include <gui/fonts/ZuJuceOglFontTables.h>

#include <gtest/gtest.h>

// Pivlo64 carries the five smaller sheets of the framework's fonts; each
// must agree with the framework's table, which the GL root uses for it.
TEST (VornFontSheetsTest, EachSheetAgreesWithTheFrameworksTable)
{
    using zu::test::ZuFontCoverage;
    const std::pair<const char*, const ZuJuceOglFontMetrics*> sheets[] = {
        { "FONT_FontText10_png", &zu::fonts::fontText10 },
        { "FONT_FontText11_png", &zu::fonts::fontText11 },
        { "FONT_FontText12_png", &zu::fonts::fontText12 },
        { "FONT_FontText14_png", &zu::fonts::fontText14 },
        { "FONT_FontText18_png", &zu::fonts::fontText18 },
    };

    for (auto [name, metrics] : sheets)
    {
        SCOPED_TRACE (name);
        int size = 0;
        auto* data = VornBinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr);
        const auto problems = zu::test::checkFontSheet (*metrics, juce::ImageFileFormat::loadFrom (data, (size_t) size), ZuFontCoverage::framework (metrics == &zu::fonts::fontText18));
        EXPECT_TRUE (problems.empty()) << (problems.empty() ? "" : problems.front());
    }
}

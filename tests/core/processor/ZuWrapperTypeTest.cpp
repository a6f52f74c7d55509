#include <core/processor/ZuWrapperType.h>

#include <gtest/gtest.h>

TEST (ZuWrapperTypeTest, NumbersAndTextsFollowThisSystemNotJuce7)
{
    using AP = juce::AudioProcessor;
    struct Case
    {
        AP::WrapperType juce;
        int number;
        const char* text;
    };
    const Case cases[] = {
        { AP::wrapperType_VST, 1, "VST" },
        { AP::wrapperType_VST3, 2, "VST3" },
        { AP::wrapperType_AudioUnit, 3, "AU" },
        { AP::wrapperType_AAX, 6, "AAX" },
        { AP::wrapperType_Standalone, 0, "UNDEFINED_PLUGIN_TYPE" },
        { AP::wrapperType_Undefined, 0, "UNDEFINED_PLUGIN_TYPE" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (zu::wrapperTypeNumberFromJuce (c.juce), c.number);
        EXPECT_EQ (zu::wrapperTypeText (c.number), c.text);
        if (c.number != 0)
        {
            EXPECT_EQ (zu::juceWrapperTypeFromNumber (c.number), c.juce);
        }
    }

    EXPECT_EQ (zu::wrapperTypeText (5), "RTAS");
    EXPECT_EQ (zu::wrapperTypeText (4), "UNDEFINED_PLUGIN_TYPE");
    EXPECT_EQ (zu::juceWrapperTypeFromNumber (5), AP::wrapperType_Undefined) << "JUCE 7 has no RTAS";
}

/*
 * Converts between JUCE's wrapper-type enum and this system's wrapper numbers, and names a number
 * for display. The conversions are not a full round trip. JUCE types without a number here become
 * 0, and RTAS (5) becomes JUCE's undefined type. Example: JUCE AAX → 6 → AAX, while Standalone → 0
 * → wrapperType_Undefined.
 */
#include "core/processor/ZuWrapperType.h"

namespace zu
{

int wrapperTypeNumberFromJuce (juce::AudioProcessor::WrapperType type) noexcept
{
    using AP = juce::AudioProcessor;

    switch (type)
    {
        case AP::wrapperType_VST:
            return wrapperTypeVST;
        case AP::wrapperType_VST3:
            return wrapperTypeVST3;
        case AP::wrapperType_AudioUnit:
            return wrapperTypeAU;
        case AP::wrapperType_AudioUnitv3:
            return wrapperTypeAUv3;
        case AP::wrapperType_AAX:
            return wrapperTypeAAX;
        case AP::wrapperType_Undefined:
        case AP::wrapperType_Standalone:
        case AP::wrapperType_Unity:
        case AP::wrapperType_LV2:
        // default covers any wrapper types in JUCE's enum that are not listed here.
        default:
            return wrapperTypeUndefined;
    }
}

juce::AudioProcessor::WrapperType juceWrapperTypeFromNumber (int number) noexcept
{
    using AP = juce::AudioProcessor;

    // The input is a plain int, so numbers from stored data outside 0 to 6 also end up in default.
    switch (number)
    {
        case wrapperTypeVST:
            return AP::wrapperType_VST;
        case wrapperTypeVST3:
            return AP::wrapperType_VST3;
        case wrapperTypeAU:
            return AP::wrapperType_AudioUnit;
        case wrapperTypeAUv3:
            return AP::wrapperType_AudioUnitv3;
        case wrapperTypeAAX:
            return AP::wrapperType_AAX;
        default:
            return AP::wrapperType_Undefined;
    }
}

juce::String wrapperTypeText (int number)
{
    switch (number)
    {
        case wrapperTypeVST:
            return "VST";
        case wrapperTypeVST3:
            return "VST3";
        case wrapperTypeAU:
            return "AU";
        case wrapperTypeRTAS:
            return "RTAS";
        case wrapperTypeAAX:
            return "AAX";
        default:
            return "UNDEFINED_PLUGIN_TYPE";
    }
}

} // namespace zu

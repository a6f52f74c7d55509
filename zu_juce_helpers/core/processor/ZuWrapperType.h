#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in wrapper types in this system's numbering (1 VST, 2 VST3, 3 AU,
    5 RTAS, 6 AAX), which predates JUCE 7's (where AAX is 5 and there is no
    RTAS). Every conversion between the two goes through these functions.

    Threads: pure functions without state: any thread (wrapperTypeText
    returns a juce::String, so not on the audio thread).
*/
namespace zu
{

enum WrapperTypeNumber
{
    wrapperTypeUndefined = 0,
    wrapperTypeVST = 1,
    wrapperTypeVST3 = 2,
    wrapperTypeAU = 3,
    wrapperTypeAUv3 = 4,
    wrapperTypeRTAS = 5,
    wrapperTypeAAX = 6
};

/** This system's number for a JUCE wrapper type (0 for types it has no number for). */
int wrapperTypeNumberFromJuce (juce::AudioProcessor::WrapperType type) noexcept;

/** JUCE's wrapper type for this system's number (wrapperType_Undefined for RTAS and unknown numbers). */
juce::AudioProcessor::WrapperType juceWrapperTypeFromNumber (int number) noexcept;

/** "VST", "VST3", "AU", "RTAS", "AAX", else "UNDEFINED_PLUGIN_TYPE". */
juce::String wrapperTypeText (int number);

} // namespace zu

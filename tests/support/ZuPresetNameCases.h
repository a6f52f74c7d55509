#pragma once

#include <core/presets/ZuJucePreset.h>

namespace zu::test
{

/** The name with a code that no Unicode character has (a lone UTF-16
    surrogate, as a host's program name may carry one) after it. */
inline juce::String withLoneSurrogate (const juce::String& name, juce::juce_wchar surrogate = 0xD800)
{
    return name + juce::String::charToString (surrogate);
}

} // namespace zu::test

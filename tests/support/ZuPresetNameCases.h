#pragma once

#include <core/presets/ZuJucePreset.h>

#include <array>

namespace zu::test
{

/** A character of a preset name and the bytes its escaped form takes. */
struct PresetNameUnit
{
    const char* label;
    const char* utf8;
    int escapedBytes;
};

/** ASCII and 2-, 3- and 4-byte UTF-8 (each UTF-8 byte escapes to three). */
inline constexpr std::array<PresetNameUnit, 4> presetNameUnits { {
    { "ASCII", "a", 1 },
    { "2-byte UTF-8", "\xc3\xa9", 6 },
    { "3-byte UTF-8", "\xe9\x9f\xb3", 9 },
    { "4-byte UTF-8", "\xf0\x9f\x8e\xb9", 12 },
} };

/** Escaped lengths just under, at and just over the limit. */
inline constexpr std::array<int, 3> presetNameSizes { maxPresetNameBytes - 1, maxPresetNameBytes, maxPresetNameBytes + 1 };

/** The unit repeated, filled up with "x" to an escaped form of exactly
    escapedBytes bytes. */
inline juce::String presetNameOfBytes (const PresetNameUnit& unit, int escapedBytes)
{
    const int count = escapedBytes / unit.escapedBytes;
    return juce::String::repeatedString (juce::String::fromUTF8 (unit.utf8), count)
           + juce::String::repeatedString ("x", escapedBytes - count * unit.escapedBytes);
}

/** The name with a code that no Unicode character has (a lone UTF-16
    surrogate, as a host's program name may carry one) after it. */
inline juce::String withLoneSurrogate (const juce::String& name, juce::juce_wchar surrogate = 0xD800)
{
    return name + juce::String::charToString (surrogate);
}

} // namespace zu::test

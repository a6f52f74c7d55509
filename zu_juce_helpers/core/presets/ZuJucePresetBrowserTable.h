#pragma once

#include <juce_core/juce_core.h>

/** One parameter value of a preset-browser table entry. A list of them runs
    in ascending id order and ends with id -1. */
struct ZuJuceParamPair
{
    juce::int32 id;
    float value;
};

/** One named preset of a preset-browser table: its values as a list of
    pairs ending with id -1, or null (the persistent table ends at the first
    entry without a list). The lists are the product's constant tables. */
struct ZuJucePresetBrowserEntry
{
    juce::String name;
    const ZuJuceParamPair* pairs = nullptr;
};

/** What the preset browsers read: the persistent presets (first list) and
    the product programs' values (second list, one entry per program index).

    Threads: filled by the product before its editor opens; read on the
    message thread (the browsers' recalls and row checks). */
using ZuJucePresetBrowserTable = juce::Array<ZuJucePresetBrowserEntry>;

/** Lists longer than this are taken to lack their end marker: no more pairs are read. */
constexpr int zuMaxParamPairs = 3000;

#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** Parameter ids come in three groups: normal (host-visible, kept in programs,
    state and presets) from 0, persistent (kept in the settings store, never
    automated) from ZJ_PERSISTENT_PARAM_BASE, transient commands from
    ZJ_TRANSIENT_PARAM_BASE. ZJ_NO_PARAM_ID marks a control bound to nothing.
*/
constexpr int ZJ_PERSISTENT_PARAM_BASE = 9000;
constexpr int ZJ_TRANSIENT_PARAM_BASE = 9100;
constexpr int ZJ_NO_PARAM_ID = 9999;

/** Records per group in a snapshot; ids at or past it within a group use record 0. */
constexpr int ZJ_MAX_PARAMS = 3000;

/** Choice parameters store index / 1000; this reads the index back. */
inline int zuChoiceIndex (float value) noexcept
{
    return juce::jmin ((int) (value * 1000.0f + 0.5f), 1000);
}

//==============================================================================
/** One parameter's record: plain memory, so the audio thread can read a value
    at any time without a lock or a call.

    Threads: the processor writes records in its set routines (the guarded set
    one at a time under its undo lock, never on the audio thread; host
    automation on the host's thread, the audio thread included) and any thread
    reads them without a lock; a reader may see a value one change old. */
struct ZuJuceParamValue
{
    float value = 0.0f;
    float defaultValue = 0.0f;
    float previous = -1.0f;
    juce::uint8 changed = 1; ///< set by every real change; the editor clears it after refreshing
    juce::uint8 gesture = 0; ///< a control bound to the parameter is held
    juce::uint8 hostSet = 0; ///< a host automation value is being applied
    juce::uint8 spare = 0;

    /** Value 0, default 0, previous -1, changed set. */
    void reset() noexcept { *this = ZuJuceParamValue(); }
};

//==============================================================================
/** A program slot: a name, one record per id of a group, and a flags word
    (-1 for the numbered user programs).

    Threads: as its records. The processor copies and resets snapshots (3000
    records each) on the message thread or a host's state thread, never on
    the audio thread. */
struct ZuJuceParamSnapshot
{
    juce::String name;
    std::array<ZuJuceParamValue, ZJ_MAX_PARAMS> records;
    juce::int32 flags = 0;

    /** Record of an index within a group; out of range falls back to record 0. */
    ZuJuceParamValue& operator[] (int index) noexcept { return records[(size_t) (juce::isPositiveAndBelow (index, ZJ_MAX_PARAMS) ? index : 0)]; }
    const ZuJuceParamValue& operator[] (int index) const noexcept { return records[(size_t) (juce::isPositiveAndBelow (index, ZJ_MAX_PARAMS) ? index : 0)]; }

    /** Empty name, reset records, flags 0. */
    void reset()
    {
        name.clear();
        for (auto& r : records)
            r.reset();
        flags = 0;
    }

    /** Name and records, leaving the flags word (a program copy). */
    void copyProgramFrom (const ZuJuceParamSnapshot& other)
    {
        name = other.name;
        records = other.records;
    }
};

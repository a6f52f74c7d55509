#pragma once

#include <array>

/** Brixel's parameter ids. Normal ids (host-visible) from 0, persistent ids
    (kept in the settings store) from 9000, command ids (never saved) from 9100.
    All values are 0..1. */
namespace BrixelParam
{
enum : int
{
    routing = 0,
    timecodeFramerate = 1,
    paramMapVersion = 2,
    toggleAB = 3, ///< 0: A plays; any other value: B plays

    routingDefault = 9000,
    routingDefault71 = 9001,
    routingDefault712 = 9002,
    routingDefault714 = 9003,
    timecodeFramerateDefault = 9004,
    persistentParamMapVersion = 9005,
    exportSupport = 9006,
    timecodeSupport = 9007,
    automationOverride = 9008,
    useTimestampedAudio = 9009, ///< choice: 0 by host, 1 plain pull, 2 time-stamped pull

    showBaseMenu = 9100,
    undo = 9101,
    redo = 9102,
    ab = 9103,
    aToB = 9104,
    presetNext = 9105,
    presetPrev = 9106,
    showProfiling = 9108,
    resetToPreset = 9109,
    toggleXY = 9110,
    test = 9111,
    choose = 9112,
    endTest = 9113,
    reveal = 9114,
    resume = 9115,
    pivloGain = 9116, ///< trim of B and the linked Pivlo's gain: -10 dB at 0, +10 dB at 1
    dummyTransient = 9117
};
} // namespace BrixelParam

/** One row of the parameter table. The ID string names the parameter in the
    plug-in state and, for persistent ids, in the settings store. */
struct BrixelParameterInfo
{
    int id;
    const char* idString;
    const char* name;
    float defaultValue;
};

/** The three groups in declaration order. The command ids span 9100..9117
    (18 records) with 9107 unused. */
extern const std::array<BrixelParameterInfo, 4> brixelNormalParameters;
extern const std::array<BrixelParameterInfo, 10> brixelPersistentParameters;
extern const std::array<BrixelParameterInfo, 17> brixelTransientParameters;

constexpr int brixelNumNormalParameters = 4;
constexpr int brixelNumPersistentParameters = 10;
constexpr int brixelNumTransientParameters = 18;

/** The row of an id, nullptr for ids outside the table. */
const BrixelParameterInfo* findBrixelParameter (int id) noexcept;

/*
 * Holds Brixel's parameter table in three fixed groups (normal, persistent, command), each row
 * pairing an id with its state ID string, display name and default; findBrixelParameter searches
 * the groups in that order and returns pointers into these static arrays.
 */
#include "BrixelParameters.h"

// Normal parameters; ToggleAB defaults to 0, so A plays first.
const std::array<BrixelParameterInfo, 4> brixelNormalParameters { {
    { BrixelParam::routing, "Routing", "Channel Routing", 0.099f },
    { BrixelParam::timecodeFramerate, "TimecodeFramerate", "Timecode Frame Rate", 0.006f },
    { BrixelParam::paramMapVersion, "ParamMapVersion", "Mapped Param Version", 0.001f },
    { BrixelParam::toggleAB, "ToggleAB", "Toggle A and B", 0.0f },
} };

// Persistent parameters, whose ID strings also name them in the settings store.
const std::array<BrixelParameterInfo, 10> brixelPersistentParameters { {
    { BrixelParam::routingDefault, "RoutingDefault", "Default Channel Routing", 0.1f },
    { BrixelParam::routingDefault71, "RoutingDefault_7_1", "Default Channel Routing 7.1", 0.1f },
    { BrixelParam::routingDefault712, "RoutingDefault_7_1_2", "Default Channel Routing 7.1.2", 0.1f },
    { BrixelParam::routingDefault714, "RoutingDefault_7_1_4", "Default Channel Routing 7.1.4", 0.1f },
    { BrixelParam::timecodeFramerateDefault, "TimecodeFramerateDefault", "Default Timecode Frame Rate", 0.006f },
    { BrixelParam::persistentParamMapVersion, "PersistentParamMapVersion", "Mapped Persistent Param Version", 0.001f },
    { BrixelParam::exportSupport, "ExportSupport", "Export Support", 0.0f },
    { BrixelParam::timecodeSupport, "TimecodeSupport", "Timecode Support", 0.0f },
    { BrixelParam::automationOverride, "AutomationOverride", "override automation", 0.0f },
    { BrixelParam::useTimestampedAudio, "UseTimestampedVornAudioOverride", "Use timestamped audio", 0.0f },
} };

const std::array<BrixelParameterInfo, 17> brixelTransientParameters { {
    { BrixelParam::showBaseMenu, "ShowBaseMenu", "Show Menu", 0.0f },
    { BrixelParam::undo, "Undo", "Undo", 0.0f },
    { BrixelParam::redo, "Redo", "Redo", 0.0f },
    { BrixelParam::ab, "AB", "A/B", 0.0f },
    { BrixelParam::aToB, "AtoB", "A to B", 0.0f },
    { BrixelParam::presetNext, "PresetNext", "Next Preset", 0.0f },
    { BrixelParam::presetPrev, "PresetPrev", "Previous Preset", 0.0f },
    { BrixelParam::showProfiling, "ShowProfiling", "Profiling", 0.0f },
    { BrixelParam::resetToPreset, "ResetToPreset", "Reset To Preset", 0.0f },
    { BrixelParam::toggleXY, "ToggleXY", "Toggle X and Y", 0.0f },
    { BrixelParam::test, "Test", "Blind Test", 0.0f },
    { BrixelParam::choose, "Choose", "Choose Audio", 0.0f },
    { BrixelParam::endTest, "EndTest", "End Test", 0.0f },
    { BrixelParam::reveal, "Reveal", "Reveal Statistics", 0.0f },
    { BrixelParam::resume, "Resume", "Resume Test", 0.0f },
    { BrixelParam::pivloGain, "PivloGain", "Pivlo Gain", 0.5f },
    { BrixelParam::dummyTransient, "DummyTransient", "place-holder dummy param", 0.0f },
} };

// Linear search over all three groups. The id ranges do not overlap, so at most one row matches
// and the group order only sets the cost. The returned pointer refers to static storage and stays
// valid for the program's lifetime.
const BrixelParameterInfo* findBrixelParameter (int id) noexcept
{
    for (auto& p : brixelNormalParameters)
        if (p.id == id)
            return &p;
    for (auto& p : brixelPersistentParameters)
        if (p.id == id)
            return &p;
    for (auto& p : brixelTransientParameters)
        if (p.id == id)
            return &p;
    // Any id missing from all three groups, such as 9107, gives nullptr.
    return nullptr;
}

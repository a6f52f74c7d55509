#pragma once

#include "ZuAaxHostObject.h"

#include <optional>
#include <tuple>
#include <utility>

/** The host's transport, in versions 1 to 3 as chosen. Queries write the
    values set here and record the pointers they were given.

    Threads: any.
*/
class ZuAaxHostTransport : public ZuAaxHostObject<AAX_IACFTransport_V3>
{
public:
    ZuAaxHostTransport (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::transportV1, zu::aax::uid::transportV2, zu::aax::uid::transportV3 })
    {
    }

    double m_tempo = 120.0;
    bool m_playing = false;
    int64_t m_samplePosition = 0;
    /** Written by GetStoppedSampleLocation and GetTimeCodeInfo when set; otherwise they only record. */
    std::optional<int64_t> m_stoppedPosition;
    std::optional<std::pair<int32_t, int32_t>> m_timeCode; // frame-rate code, offset

    AAX_Result GetCurrentTempo (double* bpm) override { return answer (1, 1, bpm, m_tempo); }
    AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) override { return call (1, 2, numerator, denominator); }
    AAX_Result IsTransportPlaying (bool* isPlaying) override { return answer (1, 3, isPlaying, m_playing); }
    AAX_Result GetCurrentTickPosition (int64_t* ticks) override { return call (1, 4, ticks); }
    AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* start, int64_t* end) override { return call (1, 5, looping, start, end); }
    AAX_Result GetCurrentNativeSampleLocation (int64_t* location) override { return answer (1, 6, location, m_samplePosition); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }
    AAX_Result Op08 (zu::aax::Opaque a) override { return call (1, 8, a); }
    AAX_Result Op09 (zu::aax::Opaque a) override { return call (1, 9, a); }
    AAX_Result Op10 (zu::aax::Opaque a) override { return call (1, 10, a); }
    AAX_Result GetStoppedSampleLocation (int64_t* location) override
    {
        if (m_stoppedPosition && location != nullptr)
            *location = *m_stoppedPosition;
        return call (2, 11, location);
    }
    AAX_Result GetTimeCodeInfo (int32_t* frameRate, int32_t* offset) override
    {
        if (m_timeCode && frameRate != nullptr && offset != nullptr)
            std::tie (*frameRate, *offset) = *m_timeCode;
        return call (2, 12, frameRate, offset);
    }
    AAX_Result Op13 (zu::aax::Opaque a) override { return call (2, 13, a); }
    AAX_Result Op14 (zu::aax::Opaque a) override { return call (2, 14, a); }
    AAX_Result Op15 (zu::aax::Opaque a) override { return call (3, 15, a); }
};

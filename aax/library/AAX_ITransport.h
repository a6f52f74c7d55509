#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The library's view of the host's transport (see AAX_VTransport). Ticks
    count 960000 to a quarter note; positions are samples.

    Threads: any; the host decides what each call may do where.
*/
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;

    virtual AAX_Result GetCurrentTempo (double* bpm) const = 0;
    virtual AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying (bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentTickPosition (int64_t* ticks) const = 0;
    virtual AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) const = 0;
    virtual AAX_Result Slot07 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot08 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot09 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot10 (zu::aax::Opaque) = 0;
    /** Preferred by a play head while the transport is stopped. */
    virtual AAX_Result GetStoppedSampleLocation (int64_t* sampleLocation) const = 0;
    virtual AAX_Result GetTimeCodeInfo (int32_t* frameRate, int32_t* offset) const = 0;
    virtual AAX_Result Slot13 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot14 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot15 (zu::aax::Opaque) = 0;
};

#pragma once

#include "AAX_ITransport.h"
#include "ZuAaxRef.h"

/** The host's transport in every version it offers: operations 1 to 10 go
    to version 1 (-20004 without it), 11 to 14 to version 2 and 15 to
    version 3 (-20009 without them).

    Owned by the effect parameters or the GUI from Initialize on.

    Threads: any (the play head reads it on the audio thread); fields change
    only in construction and destruction.
*/
class AAX_VTransport : public AAX_ITransport
{
public:
    /** @param hostUnknown may be null: every operation then answers its default. */
    explicit AAX_VTransport (IACFUnknown* hostUnknown);
    ~AAX_VTransport() override;

    AAX_VTransport (const AAX_VTransport&) = delete;
    AAX_VTransport& operator= (const AAX_VTransport&) = delete;

    //==============================================================================
    AAX_Result GetCurrentTempo (double* bpm) const override;
    AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) const override;
    AAX_Result IsTransportPlaying (bool* isPlaying) const override;
    AAX_Result GetCurrentTickPosition (int64_t* ticks) const override;
    AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) const override;
    AAX_Result Slot07 (zu::aax::Opaque) override;
    AAX_Result Slot08 (zu::aax::Opaque) override;
    AAX_Result Slot09 (zu::aax::Opaque) override;
    AAX_Result Slot10 (zu::aax::Opaque) override;
    AAX_Result GetStoppedSampleLocation (int64_t* sampleLocation) const override;
    AAX_Result GetTimeCodeInfo (int32_t* frameRate, int32_t* offset) const override;
    AAX_Result Slot13 (zu::aax::Opaque) override;
    AAX_Result Slot14 (zu::aax::Opaque) override;
    AAX_Result Slot15 (zu::aax::Opaque) override;

private:
    ZuAaxRef<AAX_IACFTransport> m_transport;
    ZuAaxRef<AAX_IACFTransport_V2> m_transportV2;
    ZuAaxRef<AAX_IACFTransport_V3> m_transportV3;
};

/*
 * Forwards transport queries to whichever of the host's transport interfaces, versions 1, 2 and 3,
 * were found at construction. Each operation tests only the version it belongs to, so a host with
 * version 2 but not version 1 still answers the version-2 calls. A missing version 1 yields
 * AAX_ERROR_NULL_OBJECT and a missing later version yields AAX_ERROR_UNIMPLEMENTED. In both cases
 * the output arguments are left untouched.
 */
#include "AAX_VTransport.h"

namespace uid = zu::aax::uid;
using zu::aax::Opaque;

AAX_VTransport::AAX_VTransport (IACFUnknown* hostUnknown)
{
    // A null host leaves all three holders empty, so every call takes its default answer.
    if (hostUnknown == nullptr)
        return;

    // The versions are queried independently, and a refusal leaves only that holder empty.
    m_transport.query (hostUnknown, uid::transportV1);
    m_transportV2.query (hostUnknown, uid::transportV2);
    m_transportV3.query (hostUnknown, uid::transportV3);
}

// The holders give their references back in reverse order: version 3, then 2, then 1.
AAX_VTransport::~AAX_VTransport() = default;

AAX_Result AAX_VTransport::GetCurrentTempo (double* bpm) const { return m_transport ? m_transport->GetCurrentTempo (bpm) : AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_VTransport::GetCurrentMeter (int32_t* numerator, int32_t* denominator) const
{
    return m_transport ? m_transport->GetCurrentMeter (numerator, denominator) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::IsTransportPlaying (bool* isPlaying) const { return m_transport ? m_transport->IsTransportPlaying (isPlaying) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VTransport::GetCurrentTickPosition (int64_t* ticks) const { return m_transport ? m_transport->GetCurrentTickPosition (ticks) : AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_VTransport::GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const
{
    return m_transport ? m_transport->GetCurrentLoopPosition (looping, loopStartTick, loopEndTick) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation (int64_t* sampleLocation) const
{
    return m_transport ? m_transport->GetCurrentNativeSampleLocation (sampleLocation) : AAX_ERROR_NULL_OBJECT;
}

// These opaque slots pass their argument straight to the matching version-1 operation.
AAX_Result AAX_VTransport::Slot07 (Opaque a) { return m_transport ? m_transport->Op07 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VTransport::Slot08 (Opaque a) { return m_transport ? m_transport->Op08 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VTransport::Slot09 (Opaque a) { return m_transport ? m_transport->Op09 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VTransport::Slot10 (Opaque a) { return m_transport ? m_transport->Op10 (a) : AAX_ERROR_NULL_OBJECT; }

// Version 2 and 3 operations answer unimplemented rather than null object when their version is
// absent.
AAX_Result AAX_VTransport::GetStoppedSampleLocation (int64_t* sampleLocation) const
{
    return m_transportV2 ? m_transportV2->GetStoppedSampleLocation (sampleLocation) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::GetTimeCodeInfo (int32_t* frameRate, int32_t* offset) const
{
    return m_transportV2 ? m_transportV2->GetTimeCodeInfo (frameRate, offset) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::Slot13 (Opaque a) { return m_transportV2 ? m_transportV2->Op13 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VTransport::Slot14 (Opaque a) { return m_transportV2 ? m_transportV2->Op14 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VTransport::Slot15 (Opaque a) { return m_transportV3 ? m_transportV3->Op15 (a) : AAX_ERROR_UNIMPLEMENTED; }

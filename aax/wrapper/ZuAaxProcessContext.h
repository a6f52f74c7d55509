#pragma once

#include <cstdint>

namespace zu::aax
{

/** The per-instance record the host fills and hands to the process
    procedure: eight fields, each one pointer wide, in the order the
    component description declares them.

    Threads: written by the host, read by the audio thread in the process procedure.
*/
struct AaxProcessContext
{
    float* const* inputs; // field 0: input channel buffers
    float* const* outputs; // field 1: output channel buffers
    const int32_t* bufferLength; // field 2: samples in this call
    const int32_t* bypass; // field 3: master bypass packet (not 0: bypassed)
    void* const* instance; // field 4: the instance's processor object
    const int32_t* prepared; // field 5: 1 once the processor was prepared
    const int32_t* sideChainIndex; // field 6: side-chain buffer index (only with a mono side chain)
    float* const* meterTaps; // field 7: meter taps (only with meters)
};

static_assert (sizeof (AaxProcessContext) == 8 * sizeof (void*));

} // namespace zu::aax

#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The library's view of what an offline processor asks of the host (see
    AAX_VHostProcessorDelegate).

    Threads: the host's offline processing thread.
*/
class AAX_IHostProcessorDelegate
{
public:
    virtual ~AAX_IHostProcessorDelegate() = default;

    /** Fills the input buffers from position on; sampleCount: in wanted, out delivered. */
    virtual AAX_Result GetAudio (float* const* inputBuffers, int32_t channelCount, int64_t position, int32_t* sampleCount) = 0;
    virtual int32_t GetSideChainInputNum() = 0;
    virtual AAX_Result Slot03 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot04 (zu::aax::Opaque) = 0;
};

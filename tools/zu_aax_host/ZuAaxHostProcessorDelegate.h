#pragma once

#include "ZuAaxHostObject.h"

/** What the host offers an offline processor, in versions 1 to 3 as chosen.
    GetAudio records its arguments and delivers no samples; the side-chain
    number is the one set here.

    Threads: any.
*/
class ZuAaxHostProcessorDelegate : public ZuAaxHostObject<AAX_IACFHostProcessorDelegate_V3>
{
public:
    ZuAaxHostProcessorDelegate (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::hostProcessorDelegateV1, zu::aax::uid::hostProcessorDelegateV2, zu::aax::uid::hostProcessorDelegateV3 })
    {
    }

    int32_t m_sideChainInputNum = 0;

    AAX_Result GetAudio (float* const* buffers, int32_t channels, int64_t position, int32_t* sampleCount) override
    {
        return call (1, 1, buffers, channels, position, sampleCount);
    }
    int32_t GetSideChainInputNum() override
    {
        call (1, 2);
        return m_sideChainInputNum;
    }
    AAX_Result Op03 (zu::aax::Opaque a) override { return call (2, 3, a); }
    AAX_Result Op04 (zu::aax::Opaque a) override { return call (3, 4, a); }
};

#pragma once

#include "ZuAaxHostObject.h"

#include <algorithm>
#include <functional>

/** What the host offers an offline processor, in versions 1 to 3 as chosen.
    GetAudio records its arguments and delivers no samples unless a source
    is set; the side-chain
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

    /** When set, GetAudio delivers the selection's samples: source (channel,
        position) for positions below m_selectionEnd (fewer at its end, 0 past it). */
    std::function<float (int32_t channel, int64_t position)> m_source;
    int64_t m_selectionEnd = 0;

    AAX_Result GetAudio (float* const* buffers, int32_t channels, int64_t position, int32_t* sampleCount) override
    {
        const AAX_Result result = call (1, 1, buffers, channels, position, sampleCount);
        if (m_source && sampleCount != nullptr && buffers != nullptr)
        {
            const int64_t available = std::max<int64_t> (0, m_selectionEnd - position);
            const int32_t delivered = (int32_t) std::min<int64_t> (*sampleCount, available);
            for (int32_t c = 0; c < channels; ++c)
                for (int32_t i = 0; i < delivered && buffers[c] != nullptr; ++i)
                    buffers[c][i] = m_source (c, position + i);
            *sampleCount = delivered;
        }
        return result;
    }
    int32_t GetSideChainInputNum() override
    {
        call (1, 2);
        return m_sideChainInputNum;
    }
    AAX_Result Op03 (zu::aax::Opaque a) override { return call (2, 3, a); }
    AAX_Result Op04 (zu::aax::Opaque a) override { return call (3, 4, a); }
};

#pragma once

#include "AAX_IHostProcessorDelegate.h"
#include "ZuAaxRef.h"

/** The host-processor delegate in every version, with the versions folded
    into each other: a host that offers only a newer version still serves
    every older operation, through that one object (one reference per
    field, so three on a host that offers only version 3).

    Defaults without the version: GetAudio -20004, GetSideChainInputNum 0,
    slots 3 and 4 -20009.

    Owned by the host processor from Initialize to Uninitialize.

    Threads: the host's offline thread; fields change only in construction
    and destruction.
*/
class AAX_VHostProcessorDelegate : public AAX_IHostProcessorDelegate
{
public:
    /** @param hostUnknown may be null: every operation then answers its default. */
    explicit AAX_VHostProcessorDelegate (IACFUnknown* hostUnknown);
    ~AAX_VHostProcessorDelegate() override;

    AAX_VHostProcessorDelegate (const AAX_VHostProcessorDelegate&) = delete;
    AAX_VHostProcessorDelegate& operator= (const AAX_VHostProcessorDelegate&) = delete;

    //==============================================================================
    AAX_Result GetAudio (float* const* inputBuffers, int32_t channelCount, int64_t position, int32_t* sampleCount) override;
    int32_t GetSideChainInputNum() override;
    AAX_Result Slot03 (zu::aax::Opaque) override;
    AAX_Result Slot04 (zu::aax::Opaque) override;

private:
    ZuAaxRef<AAX_IACFHostProcessorDelegate> m_delegate;
    ZuAaxRef<AAX_IACFHostProcessorDelegate_V2> m_delegateV2;
    ZuAaxRef<AAX_IACFHostProcessorDelegate_V3> m_delegateV3;
};

/*
 * Queries the host-processor delegate newest version first and fills each older field from the
 * newer object, so whenever a newer field is set every older one is too. Each operation then tests
 * only the field of its own version.
 */
#include "AAX_VHostProcessorDelegate.h"

namespace uid = zu::aax::uid;

AAX_VHostProcessorDelegate::AAX_VHostProcessorDelegate (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    // Newest first; each later version also is every earlier one.
    if (m_delegateV3.query (hostUnknown, uid::hostProcessorDelegateV3) == AAX_SUCCESS && m_delegateV3)
    {
        // The one version 3 object serves all three fields.
        m_delegateV2.assign (m_delegateV3.get());
        m_delegate.assign (m_delegateV3.get());
    }
    else if (m_delegateV2.query (hostUnknown, uid::hostProcessorDelegateV2) == AAX_SUCCESS && m_delegateV2)
    {
        m_delegate.assign (m_delegateV2.get());
    }
    else
    {
        // Only version 1 left: the version 2 and 3 fields stay empty and slots 3 and 4 answer
        // AAX_ERROR_UNIMPLEMENTED.
        m_delegate.query (hostUnknown, uid::hostProcessorDelegateV1);
    }
}

AAX_VHostProcessorDelegate::~AAX_VHostProcessorDelegate() = default;

AAX_Result AAX_VHostProcessorDelegate::GetAudio (float* const* inputBuffers, int32_t channelCount, int64_t position, int32_t* sampleCount)
{
    return m_delegate ? m_delegate->GetAudio (inputBuffers, channelCount, position, sampleCount) : AAX_ERROR_NULL_OBJECT;
}

// A count rather than a result code, so a missing delegate reads as 0 side-chain inputs.
int32_t AAX_VHostProcessorDelegate::GetSideChainInputNum() { return m_delegate ? m_delegate->GetSideChainInputNum() : 0; }
AAX_Result AAX_VHostProcessorDelegate::Slot03 (zu::aax::Opaque a) { return m_delegateV2 ? m_delegateV2->Op03 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VHostProcessorDelegate::Slot04 (zu::aax::Opaque a) { return m_delegateV3 ? m_delegateV3->Op04 (a) : AAX_ERROR_UNIMPLEMENTED; }

#include "AAX_CHostProcessor.h"

#include "AAX_VController.h"
#include "AAX_VHostProcessorDelegate.h"

namespace uid = zu::aax::uid;

AAX_CHostProcessor::AAX_CHostProcessor() = default;

AAX_CHostProcessor::~AAX_CHostProcessor() { Uninitialize(); }

AAX_Result AAX_CHostProcessor::NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result)
{
    return QueryPrimaryInterface (iid, result, { uid::hostProcessorV2, uid::hostProcessorV1 });
}

AAX_IController* AAX_CHostProcessor::Controller() const noexcept { return m_controller.get(); }
AAX_IHostProcessorDelegate* AAX_CHostProcessor::HostProcessorDelegate() const noexcept { return m_delegate.get(); }

//==============================================================================
AAX_Result AAX_CHostProcessor::Initialize (IACFUnknown* hostUnknown)
{
    m_controller = std::make_unique<AAX_VController> (hostUnknown);
    if (hostUnknown == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    m_delegate = std::make_unique<AAX_VHostProcessorDelegate> (hostUnknown);
    m_effectParameters.query (hostUnknown, uid::effectParametersV1);
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::Uninitialize()
{
    m_effectParameters.reset();
    m_delegate.reset();
    m_controller.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::InitOutputBounds (int64_t inputStart, int64_t inputEnd, int64_t* outputStart, int64_t* outputEnd)
{
    if (outputStart == nullptr || outputEnd == nullptr)
        return AAX_ERROR_PLUGIN_NULL_PARAMETER;

    m_inputStart = inputStart;
    m_inputEnd = inputEnd;
    TranslateOutputBounds (inputStart, inputEnd, outputStart, outputEnd);
    m_outputStart = *outputStart;
    m_outputEnd = *outputEnd;
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::SetLocation (int64_t location)
{
    m_location = location;
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::RenderAudio (const float* const*, int32_t, float* const*, int32_t, int32_t*) { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CHostProcessor::PreRender() { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::PostRender() { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::AnalyzeAudio (const float* const*, int32_t, int32_t*) { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CHostProcessor::PreAnalyze() { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::PostAnalyze() { return AAX_SUCCESS; }
AAX_Result AAX_CHostProcessor::Entry12 (zu::aax::Opaque) { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CHostProcessor::TranslateOutputBounds (int64_t inputStart, int64_t inputEnd, int64_t* outputStart, int64_t* outputEnd)
{
    *outputStart = inputStart;
    *outputEnd = inputEnd;
    return AAX_SUCCESS;
}

AAX_Result AAX_CHostProcessor::GetAudio (float* const* inputBuffers, int32_t channelCount, int64_t position, int32_t* sampleCount)
{
    // Before Initialize there is nobody to ask.
    if (m_delegate == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return m_delegate->GetAudio (inputBuffers, channelCount, position, sampleCount);
}

int32_t AAX_CHostProcessor::GetSideChainInputNum() { return m_delegate != nullptr ? m_delegate->GetSideChainInputNum() : 0; }

#pragma once

#include "ZuAaxObject.h"
#include "ZuAaxRef.h"

#include <memory>

class AAX_IController;
class AAX_IHostProcessorDelegate;
class AAX_VController;
class AAX_VHostProcessorDelegate;

/** The base of the offline (AudioSuite) processor that the host makes for a
    selection of audio. Initialize builds the controller and delegate
    wrappers and takes a reference to the instance's effect parameters;
    every host entry has a default answer, and a derived class supplies the
    rendering and analysis.

    Threads: the host's offline processing thread, one call at a time.
*/
class AAX_CHostProcessor : public ZuAaxObject<AAX_IACFHostProcessor_V2>
{
public:
    AAX_CHostProcessor();
    ~AAX_CHostProcessor() override;

    AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result) override;

    //==============================================================================
    /** -20011 for a null unknown (the controller wrapper is made all the same). */
    AAX_Result Initialize (IACFUnknown* hostUnknown) override;
    AAX_Result Uninitialize() override;
    /** Stores the bounds it is given and those TranslateOutputBounds gives;
        -20030 for a null output pointer. */
    AAX_Result InitOutputBounds (int64_t inputStart, int64_t inputEnd, int64_t* outputStart, int64_t* outputEnd) override;
    AAX_Result SetLocation (int64_t location) override;
    AAX_Result RenderAudio (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t* windowSize) override;
    AAX_Result PreRender() override;
    AAX_Result PostRender() override;
    AAX_Result AnalyzeAudio (const float* const* inputs, int32_t inputCount, int32_t* windowSize) override;
    AAX_Result PreAnalyze() override;
    AAX_Result PostAnalyze() override;
    AAX_Result Entry12 (zu::aax::Opaque) override;

    //==============================================================================
    /** The output bounds for an input selection: the same in the base. */
    virtual AAX_Result TranslateOutputBounds (int64_t inputStart, int64_t inputEnd, int64_t* outputStart, int64_t* outputEnd);
    /** Audio from the host: -20004 before Initialize. */
    virtual AAX_Result GetAudio (float* const* inputBuffers, int32_t channelCount, int64_t position, int32_t* sampleCount);
    /** The host's side-chain input number: 0 before Initialize. */
    virtual int32_t GetSideChainInputNum();

    int64_t GetInputStart() const noexcept { return m_inputStart; }
    int64_t GetInputEnd() const noexcept { return m_inputEnd; }
    int64_t GetOutputStart() const noexcept { return m_outputStart; }
    int64_t GetOutputEnd() const noexcept { return m_outputEnd; }
    int64_t GetLocation() const noexcept { return m_location; }

protected:
    AAX_IController* Controller() const noexcept;
    AAX_IHostProcessorDelegate* HostProcessorDelegate() const noexcept;
    /** The instance's effect parameters, or null (borrowed). */
    AAX_IACFEffectParameters* EffectParameters() const noexcept { return m_effectParameters.get(); }

private:
    std::unique_ptr<AAX_VController> m_controller;
    std::unique_ptr<AAX_VHostProcessorDelegate> m_delegate;
    ZuAaxRef<AAX_IACFEffectParameters> m_effectParameters;
    int64_t m_inputStart = 0;
    int64_t m_inputEnd = 0;
    int64_t m_outputStart = 0;
    int64_t m_outputEnd = 0;
    int64_t m_location = 0;
};

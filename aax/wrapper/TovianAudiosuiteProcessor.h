#pragma once

#include "AAX_CHostProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace AAXClasses
{

class JuceAAX_Processor;

/** The offline (AudioSuite) processor of one AAX instance: maps the host's
    analyse and render passes onto the product processor's offline hooks.
    Before the first block of a pass it pulls and processes as many samples
    as the processor's latency (thrown away), then fetches every block at
    the host's location plus the latency, so what the host gets back lines
    up with its selection.

    Threads: the host's offline processing thread, one call at a time; the
    main block of each step runs under the product processor's callback
    lock, which the real-time path takes too.
*/
class TovianAudiosuiteProcessor : public AAX_CHostProcessor
{
public:
    TovianAudiosuiteProcessor() = default;

    AAX_Result Initialize (IACFUnknown* hostUnknown) override;
    AAX_Result RenderAudio (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t* windowSize) override;
    AAX_Result PreRender() override;
    AAX_Result PostRender() override;
    AAX_Result AnalyzeAudio (const float* const* inputs, int32_t inputCount, int32_t* windowSize) override;
    AAX_Result PreAnalyze() override;
    AAX_Result PostAnalyze() override;

private:
    /** The instance's processor object, or null after the warning line. */
    JuceAAX_Processor* processorObject() const;
    AAX_Result step (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t* windowSize);
    void renderThroughProcessor (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t numSamples);

    bool m_flushArmed = true;
    std::vector<float*> m_channels;
    std::vector<std::vector<float>> m_spare; // outputs beyond the inputs without a host buffer
};

} // namespace AAXClasses

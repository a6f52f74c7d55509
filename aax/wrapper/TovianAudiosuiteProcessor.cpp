#include "TovianAudiosuiteProcessor.h"

#include "JuceAAX_Processor.h"

#include "AAX_VController.h"
#include "core/processor/ZuJuceProcessorBase.h"

namespace AAXClasses
{

namespace
{
ZuJuceProcessorBase* framework (JuceAAX_Processor& object)
{
    return dynamic_cast<ZuJuceProcessorBase*> (&object.processor());
}
} // namespace

JuceAAX_Processor* TovianAudiosuiteProcessor::processorObject() const
{
    auto* object = dynamic_cast<JuceAAX_Processor*> (EffectParameters());
    if (object == nullptr)
        juce::Logger::writeToLog ("Warning: Could not instantiate AudioSuite processor.");
    return object;
}

AAX_Result TovianAudiosuiteProcessor::Initialize (IACFUnknown* hostUnknown)
{
    const AAX_Result result = AAX_CHostProcessor::Initialize (hostUnknown);
    if (auto* object = dynamic_cast<JuceAAX_Processor*> (EffectParameters()))
    {
        const AAX_VController controller (hostUnknown);
        bool offline = false;
        if (controller.GetIsAudioSuite (&offline) != AAX_SUCCESS)
            offline = false;
        if (auto* base = framework (*object))
            base->setOfflineProcessing (offline);
    }
    return result;
}

AAX_Result TovianAudiosuiteProcessor::PreAnalyze()
{
    auto* object = dynamic_cast<JuceAAX_Processor*> (EffectParameters());
    if (object == nullptr)
        return AAX_SUCCESS;
    if (auto* base = framework (*object))
    {
        base->setOfflineProcessing (true);
        base->beginOfflineAnalysis();
    }
    m_flushArmed = true;
    return AAX_SUCCESS;
}

AAX_Result TovianAudiosuiteProcessor::PreRender()
{
    auto* object = processorObject();
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (auto* base = framework (*object))
    {
        base->setOfflineProcessing (true);
        base->beginOfflineRender();
    }
    m_flushArmed = true;
    return AAX_SUCCESS;
}

AAX_Result TovianAudiosuiteProcessor::PostAnalyze()
{
    auto* object = processorObject();
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (auto* base = framework (*object))
        base->endOfflineAnalysis();
    return AAX_SUCCESS;
}

AAX_Result TovianAudiosuiteProcessor::PostRender()
{
    auto* object = processorObject();
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (auto* base = framework (*object))
        base->endOfflineRender();
    return AAX_SUCCESS;
}

AAX_Result TovianAudiosuiteProcessor::AnalyzeAudio (const float* const* inputs, int32_t inputCount, int32_t* windowSize)
{
    return step (inputs, inputCount, nullptr, 0, windowSize);
}

AAX_Result TovianAudiosuiteProcessor::RenderAudio (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t* windowSize)
{
    return step (inputs, inputCount, outputs, outputCount, windowSize);
}

AAX_Result TovianAudiosuiteProcessor::step (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t* windowSize)
{
    auto* object = processorObject();
    if (object == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (windowSize == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (*windowSize < 0 || inputCount < 0 || outputCount < 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    auto& processor = object->processor();
    const int latency = processor.getLatencySamples();
    // The host fetches into the buffers it handed over: they are ours to fill.
    auto* const* fetchInto = const_cast<float* const*> (inputs);

    if (m_flushArmed)
    {
        int64_t position = GetLocation();
        for (int remaining = latency; remaining > 0;)
        {
            int32_t count = juce::jmin (*windowSize, remaining);
            if (GetAudio (fetchInto, inputCount, position, &count) != AAX_SUCCESS || count <= 0)
                break; // nothing more delivered: the flush cannot go on
            count = juce::jmin (count, remaining);
            renderThroughProcessor (inputs, inputCount, outputs, outputCount, count);
            remaining -= count;
            position += count;
        }
        m_flushArmed = false;
    }

    const int32_t window = *windowSize;
    if (GetAudio (fetchInto, inputCount, GetLocation() + latency, windowSize) != AAX_SUCCESS)
        *windowSize = 0;
    *windowSize = juce::jlimit (0, window, *windowSize);

    const juce::ScopedLock lock (processor.getCallbackLock());
    renderThroughProcessor (inputs, inputCount, outputs, outputCount, *windowSize);
    return AAX_SUCCESS;
}

void TovianAudiosuiteProcessor::renderThroughProcessor (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t numSamples)
{
    auto* object = processorObject();
    if (object == nullptr || numSamples <= 0)
        return;

    const int channels = juce::jmax (inputCount, outputCount);
    m_channels.assign ((size_t) channels, nullptr);
    for (int i = 0; i < channels; ++i)
    {
        const float* in = inputs != nullptr && i < inputCount ? inputs[i] : nullptr;
        float* out = outputs != nullptr && i < outputCount ? outputs[i] : nullptr;
        if (out != nullptr)
        {
            // Outputs beyond the inputs start silent: nothing is read past the inputs.
            if (in != nullptr)
                std::copy (in, in + numSamples, out);
            else
                std::fill (out, out + numSamples, 0.0f);
            m_channels[(size_t) i] = out;
        }
        else if (in != nullptr)
        {
            m_channels[(size_t) i] = const_cast<float*> (in); // processed in place
        }
        else
        {
            if (m_spare.size() <= (size_t) i)
                m_spare.resize ((size_t) i + 1);
            m_spare[(size_t) i].assign ((size_t) numSamples, 0.0f);
            m_channels[(size_t) i] = m_spare[(size_t) i].data();
        }
    }

    juce::AudioBuffer<float> buffer (m_channels.data(), channels, numSamples);
    juce::MidiBuffer midi;
    object->processor().processBlock (buffer, midi);
}

} // namespace AAXClasses

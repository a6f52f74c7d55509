// The per-block frame around the product's processAudio, and the offline passes.

#include "core/ZuJuceProcessorBase.h"

void ZuJuceProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Each prepare resets the mode to realtime, so a host that prepares again after an offline
    // pass gets processAudio directly. timerCallback then runs once straight away.
    m_processingMode = processingRealtime;
    prepareAudio (sampleRate, maximumExpectedSamplesPerBlock);
    timerCallback();
}

void ZuJuceProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    // Stored before dispatch, so code running inside the dispatch sees this block's length.
    m_currentBlockSize = numSamples;

    switch (m_processingMode)
    {
        case processingRealtime:
            processAudio (buffer, midi);
            break;
        case processingOfflineAnalysis:
            processOfflineAnalysis (buffer, midi);
            break;
        case processingOfflineRender:
            processOfflineRender (buffer, midi);
            break;
        default:
            break;
    }

    // Counted after every block in every mode. The begin methods zero it, so during an offline
    // pass it holds the samples since that pass began.
    m_processedSamples += (juce::uint64) numSamples;
}

void ZuJuceProcessorBase::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Bypass takes the same dispatch and sample count as a normal block.
    processBlock (buffer, midi);
}

void ZuJuceProcessorBase::beginOfflineAnalysis()
{
    m_processingMode = processingOfflineAnalysis;
    m_offlineState = offlineAnalysisRunning;
    m_processedSamples = 0;
    m_offlineOrigin = m_timeInSeconds;
}

void ZuJuceProcessorBase::beginOfflineRender()
{
    m_offlineState = offlineRenderRunning;
    m_processingMode = processingOfflineRender;
    m_processedSamples = 0;
    m_offlineOrigin = m_timeInSeconds;
}

void ZuJuceProcessorBase::processOfflineAnalysis (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processAudio (buffer, midi);
}

void ZuJuceProcessorBase::processOfflineRender (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processAudio (buffer, midi);
}

// Ending a pass changes only the offline state. The mode stays offline until prepareToPlay or
// another begin call.
void ZuJuceProcessorBase::endOfflineAnalysis() { m_offlineState = offlineAnalysisEnded; }
void ZuJuceProcessorBase::endOfflineRender() { m_offlineState = offlineRenderEnded; }

//==============================================================================
// Routing and timecode type

int ZuJuceProcessorBase::updateRouting (int channels)
{
    return resolveRouting (channels);
}

int ZuJuceProcessorBase::resolveRouting (int channels)
{
    return getDefaultRouting (channels);
}

int ZuJuceProcessorBase::getDefaultRouting (int channels)
{
    juce::ignoreUnused (channels);
    // The same value is returned for every channel count.
    return 100;
}

int ZuJuceProcessorBase::getDefaultRoutingForCurrentChannels()
{
    return getDefaultRouting (getNumChannels());
}

int ZuJuceProcessorBase::getTimecodeFrameRateType()
{
    const int type = zuChoiceIndex (getParameterRecord (getTimecodeFramerateId()).value);
    // Indices 0 to 17 pass through. A larger one is replaced by the default parameter's index, or
    // by 6 if that is 18 or more, and written back. For example, stored 25 with a default of 30
    // gives 6, stored as 0.006.
    if (type <= 17)
        return type;

    const int fallback = zuChoiceIndex (getParameterRecord (getTimecodeFramerateDefaultId()).value);
    const int repaired = fallback < 18 ? fallback : 6;
    setParam (getTimecodeFramerateId(), (float) repaired / 1000.0f, false);
    return repaired;
}

void ZuJuceProcessorBase::setTimecodeFrameRateType (int type)
{
    // Capped at 1000 and stored as index / 1000, the scale the repair above uses: type 5 becomes
    // 0.005.
    setParam (getTimecodeFramerateId(), (float) juce::jmin (type, 1000) / 1000.0f, false);
}

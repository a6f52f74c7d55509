// The per-block frame around the product's processAudio, and the offline passes.

#include "core/processor/ZuJuceProcessorBase.h"

#include "core/text/ZuTimecode.h"

#include <cmath>

namespace
{
/** Block budgets of the histogram stay below this many clock ticks, so that
    twice the budget, and the elapsed ticks below it times 100, fit 64 bits. */
constexpr double maxBudgetTicks = 4.0e16;

/** The timecode types of the six host frame rates the frame knows; -1 for others. */
int timecodeTypeOfHostRate (juce::AudioPlayHead::FrameRateType rate)
{
    using FR = juce::AudioPlayHead;
    switch (rate)
    {
        case FR::fps24:
            return 1;
        case FR::fps25:
            return 2;
        case FR::fps2997drop:
            return 3;
        case FR::fps2997:
            return 4;
        case FR::fps30drop:
            return 5;
        case FR::fps30:
            return 6;
        case FR::fps23976:
        case FR::fps60:
        case FR::fps60drop:
        case FR::fpsUnknown:
        default:
            return -1;
    }
}
} // namespace

void ZuJuceProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    m_processingMode = processingRealtime;
    prepareAudio (sampleRate, maximumExpectedSamplesPerBlock);

    // Sized here for the latency the product has just set, so blocks allocate
    // nothing; and emptied, so a bypass after a restart plays no audio left over
    // from before it.
    m_latencyDelay.prepare (getNumChannels(), maximumExpectedSamplesPerBlock, getLatencySamples());
    m_latencyDelay.clear();

    timerCallback();
}

void ZuJuceProcessorBase::alignLatencyDelay()
{
    if (m_latencyDelay.getNumChannels() != getNumChannels())
        m_latencyDelay.setNumChannels (getNumChannels());
    if (m_latencyDelay.getDelay() != getLatencySamples())
        m_latencyDelay.setDelay (getLatencySamples());
}

void ZuJuceProcessorBase::copyMonoInputToStereo (juce::AudioBuffer<float>& buffer)
{
    if (getTotalNumInputChannels() == 1 && getTotalNumOutputChannels() == 2
        && buffer.getNumSamples() > 0 && buffer.getNumChannels() >= 2 && ! buffer.hasBeenCleared())
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

void ZuJuceProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    const double sampleRate = getSampleRate();
    m_currentBlockSize = numSamples;

    // Stopped also when the product's processing throws.
    const ZuJuceProfilerItem::ScopedMeasurement measurement (m_profiler.getItem (ZuJuceProfiler::processBlockItem),
                                                             sampleRate > 0.0 ? numSamples / sampleRate * 1000.0 : 0.0);

    alignLatencyDelay();
    m_latencyDelay.push (buffer);

    copyMonoInputToStereo (buffer);
    updatePlayHead (&buffer);

    const auto t0 = m_clock.getTicks();
    switch (m_processingMode.load())
    {
        case processingRealtime:
            processAudio (buffer, midi);
            break;
        case processingOfflineAnalysis:
            updateOfflinePosition (&buffer);
            processOfflineAnalysis (buffer, midi);
            break;
        case processingOfflineRender:
            updateOfflinePosition (&buffer);
            processOfflineRender (buffer, midi);
            break;
        default:
            break; // 103, 104: the block passes as it came
    }
    const auto t1 = m_clock.getTicks();

    // Per cent of the block's real-time duration. A block shorter than one tick
    // of the clock, or one without a usable sample rate, is not counted (no
    // division by zero, no out-of-range conversion).
    if (numSamples > 0 && sampleRate > 0.0)
    {
        const double budget = std::floor ((double) numSamples / sampleRate * (double) m_clock.getTicksPerSecond());
        if (budget >= 1.0 && budget < maxBudgetTicks)
        {
            const auto budgetTicks = (juce::uint64) budget;
            const auto elapsed = (juce::uint64) juce::jmax ((juce::int64) 0, t1 - t0);
            const auto lastBin = (juce::uint64) (cpuHistogramBins - 1);
            const auto bin = elapsed >= 2 * budgetTicks ? lastBin : elapsed * 100 / budgetTicks;
            ++m_cpuHistogram[(size_t) bin];
        }
    }

    m_processedSamples += (juce::uint64) numSamples;
}

void ZuJuceProcessorBase::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (isSuspended())
        return;

    // The product keeps running (meters, links); the output is the input,
    // held back by the reported latency so the track stays aligned.
    alignLatencyDelay();
    processBlock (buffer, midi);
    m_latencyDelay.readDelayed (buffer);
    copyMonoInputToStereo (buffer);
}

void ZuJuceProcessorBase::updatePlayHead (const juce::AudioBuffer<float>* buffer)
{
    auto* playHead = getPlayHead();
    const auto position = playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (position.hasValue())
        m_hostPlaying = position->getIsPlaying();
    m_transportStopped = position.hasValue() && ! position->getIsPlaying();

    m_positionMoving = position.hasValue() && position->getIsPlaying();
    if (! m_positionMoving)
    {
        m_timeInSeconds = 0.0;
        m_predictedTime = 0.0;
        return;
    }

    const double previousPrediction = m_predictedTime;
    m_timeInSeconds = position->getTimeInSeconds().orFallback (0.0);
    m_timeInSamples = position->getTimeInSamples().orFallback (0);
    m_blockLength = buffer != nullptr ? buffer->getNumSamples() : 0;

    // The parameter belongs to the message thread: the timer applies the rate.
    const auto frameRate = position->getFrameRate();
    const int type = frameRate.hasValue() ? timecodeTypeOfHostRate (frameRate->getType()) : -1;
    m_frameRateKnown = type >= 0;
    if (m_frameRateKnown)
        m_hostFrameRateType.store (type, std::memory_order_relaxed);

    if (std::abs (previousPrediction - m_timeInSeconds) > 0.01)
        m_positionJump = true;

    const double sampleRate = getSampleRate();
    m_predictedTime = (sampleRate > 0.0 ? m_blockLength / sampleRate : 0.0) + m_timeInSeconds;
}

void ZuJuceProcessorBase::updateOfflinePosition (const juce::AudioBuffer<float>* buffer)
{
    const double sampleRate = getSampleRate();
    m_blockLength = buffer != nullptr ? buffer->getNumSamples() : 0;
    m_timeInSamples = (juce::int64) m_processedSamples;
    m_positionMoving = true;
    m_timeInSeconds = (sampleRate > 0.0 ? (double) m_processedSamples / sampleRate : 0.0) + m_offlineOrigin;
    m_predictedTime = (sampleRate > 0.0 ? m_blockLength / sampleRate : 0.0) + m_timeInSeconds;
}

juce::String ZuJuceProcessorBase::getTimecodeText()
{
    const int type = getTimecodeFrameRateType();
    return formatTimecodeDefault (m_timeInSeconds, type) + " (" + getTimecodeFrameRateName (type) + ")";
}

//==============================================================================
void ZuJuceProcessorBase::beginOfflineAnalysis()
{
    m_processingMode = processingOfflineAnalysis;
    m_offlineState = offlineAnalysisRunning;
    m_processedSamples = 0;
    updatePlayHead (nullptr);
    m_offlineOrigin = m_timeInSeconds;
}

void ZuJuceProcessorBase::beginOfflineRender()
{
    m_offlineState = offlineRenderRunning;
    m_processingMode = processingOfflineRender;
    m_processedSamples = 0;
    updatePlayHead (nullptr);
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

void ZuJuceProcessorBase::endOfflineAnalysis() { m_offlineState = offlineAnalysisEnded; }
void ZuJuceProcessorBase::endOfflineRender() { m_offlineState = offlineRenderEnded; }

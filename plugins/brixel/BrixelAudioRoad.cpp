#include "BrixelAudioRoad.h"

#include <cmath>

namespace
{
// Equal power for a signal spread over, or folded from, two channels.
const float minus3dB = std::sqrt (2.0f) * 0.5f;

constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBlockSize = 512;

/** Linear gain ramp from g0 (first sample) towards g1, which the sample after the block would get. */
struct Ramp
{
    float start, step;

    Ramp (float g0, float g1, int numSamples) noexcept
        : start (g0), step (numSamples > 0 ? (g1 - g0) / (float) numSamples : 0.0f) {}

    float at (int i) const noexcept { return start + (float) i * step; }
};
} // namespace

BrixelAudioRoad::BrixelAudioRoad (BrixelRandom& random)
    : m_random (random)
{
    // Index 2c measures A channel c, 2c + 1 B channel c.
    for (int i = 0; i < (int) m_meters.size(); ++i)
        m_meters[(size_t) i] = new ZuJuceObserverRmsMeter (i / 2, meterOffsetDb);

    // Usable (and allocation-free) even when a host processes before preparing.
    prepare (defaultSampleRate, defaultBlockSize);
}

void BrixelAudioRoad::prepare (double sampleRate, int maximumBlockSize)
{
    m_maxBlockSize = juce::jmax (1, maximumBlockSize);
    m_bRaw.setSize (maxBChannels, m_maxBlockSize, false, true, false);
    m_bAdapted.setSize (maxOutputChannels, m_maxBlockSize, false, true, false);

    for (auto& line : m_aDelay)
        line.setDelay (juce::jmin (line.getMaximumDelay(), latencySamples));

    m_crossfade.setSampleRate (sampleRate);

    // 1/20 s: the fade moves by 1/2400 per sample at 48 kHz.
    const int shuffleLength = sampleRate > 0.0 && sampleRate < 1.0e9 ? juce::jmax (1, (int) std::lround (sampleRate * shuffleFadeMs / 1000.0)) : 1;
    m_shufflePosition = (int) std::lround ((double) m_shufflePosition * shuffleLength / m_shuffleLength);
    m_shuffleLength = shuffleLength;
}

ZuJuceObserverRmsMeter::Ptr BrixelAudioRoad::getMeter (int index) const
{
    return juce::isPositiveAndBelow (index, (int) m_meters.size()) ? m_meters[(size_t) index] : nullptr;
}

//==============================================================================
void BrixelAudioRoad::setBSelected (bool shouldPlayB) noexcept
{
    m_bSelected.store (shouldPlayB);
    m_pendingDraw.store (noDraw);
}

bool BrixelAudioRoad::isBSelected() const noexcept
{
    const int draw = m_pendingDraw.load();
    return draw != noDraw ? draw == drawB : m_bSelected.load();
}

void BrixelAudioRoad::startShuffle() noexcept
{
    m_shuffleActive.store (true);
    m_shuffleRequested.store (true);
}

void BrixelAudioRoad::stopShuffle() noexcept
{
    m_shuffleRequested.store (false);
    m_shuffleStopRequested.store (true);
    m_shuffleActive.store (false);
}

//==============================================================================
void BrixelAudioRoad::process (juce::AudioBuffer<float>& buffer, BSource* source, juce::int64 position) noexcept
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), maxOutputChannels);
    const int numSamples = buffer.getNumSamples();
    float* channels[maxOutputChannels] = {};

    // The buffers hold m_maxBlockSize samples: a longer block goes in pieces.
    for (int start = 0; start < numSamples; start += m_maxBlockSize)
    {
        const int piece = juce::jmin (numSamples - start, m_maxBlockSize);
        for (int c = 0; c < numChannels; ++c)
            channels[c] = buffer.getWritePointer (c, start);

        processPiece (channels, numChannels, piece, source, position + start);
    }
}

void BrixelAudioRoad::processPiece (float* const* channels, int numChannels, int numSamples, BSource* source, juce::int64 position) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        m_aDelay[(size_t) c].processBlock (channels[c], numSamples);

    const juce::AudioBuffer<float> a (channels, numChannels, numSamples);
    m_meters[0]->process (a);
    m_meters[2]->process (a);

    const bool bArrived = fetchB (source, numChannels, numSamples, position) > 0;

    // B plays only while it arrives; otherwise the output goes (or stays) to A.
    const bool towardsB = bArrived && isBSelected();
    if (towardsB || m_crossfade.isRunning (false))
        m_crossfade.process (channels, m_bAdapted.getArrayOfReadPointers(), numChannels, numSamples, towardsB);
    m_crossfading.store (m_crossfade.isRunning (towardsB));

    applyShuffle (channels, numChannels, numSamples);

    const juce::AudioBuffer<float> b (m_bAdapted.getArrayOfWritePointers(), numChannels, numSamples);
    m_meters[1]->process (b);
    m_meters[3]->process (b);
}

int BrixelAudioRoad::fetchB (BSource* source, int numChannels, int numSamples, juce::int64 position) noexcept
{
    const float trimStart = m_currentTrim;
    m_currentTrim = m_trimGain.load();

    int arrived = source != nullptr ? source->pullB (m_bRaw.getArrayOfWritePointers(), maxBChannels, numSamples, position) : 0;
    arrived = juce::jlimit (0, maxBChannels, arrived);

    if (arrived == 0)
    {
        for (int c = 0; c < numChannels; ++c)
            m_bAdapted.clear (c, 0, numSamples);
        return 0;
    }

    const Ramp trim (trimStart, m_currentTrim, numSamples);
    const float* raw0 = m_bRaw.getReadPointer (0);
    const float* raw1 = m_bRaw.getReadPointer (juce::jmin (1, arrived - 1));

    for (int c = 0; c < numChannels; ++c)
    {
        float* out = m_bAdapted.getWritePointer (c);

        if (numChannels == 1 && arrived >= 2)
            for (int i = 0; i < numSamples; ++i)
                out[i] = (raw0[i] + raw1[i]) * (minus3dB * trim.at (i));
        else if (numChannels == 2 && arrived == 1)
            for (int i = 0; i < numSamples; ++i)
                out[i] = raw0[i] * (minus3dB * trim.at (i));
        else
        {
            const float* in = m_bRaw.getReadPointer (c);
            for (int i = 0; i < numSamples; ++i)
                out[i] = in[i] * trim.at (i);
        }
    }

    return arrived;
}

void BrixelAudioRoad::applyShuffle (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (m_shuffleStopRequested.exchange (false) && m_shuffleDirection < 0)
        m_shuffleDirection = 1;

    if (m_shuffleRequested.exchange (false) && m_shuffleDirection >= 0)
    {
        m_shuffleDirection = -1;
        m_shuffleActive.store (true);
    }

    if (m_shuffleDirection != 0)
    {
        const int target = m_shuffleDirection < 0 ? 0 : m_shuffleLength;
        const int fadeSamples = juce::jmin (std::abs (target - m_shufflePosition), numSamples);
        const int end = m_shufflePosition + m_shuffleDirection * fadeSamples;
        const float length = (float) m_shuffleLength;
        const Ramp gain ((float) m_shufflePosition / length, (float) end / length, fadeSamples);
        const float rest = (float) end / length;

        for (int c = 0; c < numChannels; ++c)
        {
            float* samples = channels[c];
            for (int i = 0; i < fadeSamples; ++i)
                samples[i] *= gain.at (i);
            if (rest != 1.0f)
                for (int i = fadeSamples; i < numSamples; ++i)
                    samples[i] *= rest;
        }

        m_shufflePosition = end;

        if (m_shuffleDirection < 0 && m_shufflePosition == 0)
        {
            // Silent now: the new assignment crossfades in under the rising fade.
            m_shuffleDirection = 1;
            postDraw (m_random.nextBool());
        }
        else if (m_shuffleDirection > 0 && m_shufflePosition == m_shuffleLength)
        {
            m_shuffleDirection = 0;
        }
    }

    if (m_shuffleDirection == 0 && ! m_shuffleRequested.load())
        m_shuffleActive.store (false);
}

#include "BrixelAudioRoad.h"

#include <algorithm>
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

// The flags below change a few times a second at most, and an exchange or a
// sequentially consistent store is a locked instruction that waits for every
// store of the block before it: every block looks first and writes only a change.

/** exchange (false), for a flag that is usually clear. */
bool take (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_relaxed) && flag.exchange (false);
}

void storeChange (std::atomic<bool>& flag, bool value) noexcept
{
    if (flag.load (std::memory_order_relaxed) != value)
        flag.store (value);
}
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
    m_bPlaying.setSize (maxOutputChannels, m_maxBlockSize, false, true, false);
    m_bBefore.setSize (maxOutputChannels, m_maxBlockSize, false, true, false);

    for (auto& line : m_aDelay)
        line.setDelay (juce::jmin (line.getMaximumDelay(), latencySamples));

    m_crossfade.setSampleRate (sampleRate);

    // 1/20 s: the fade moves by 1/2400 per sample at 48 kHz.
    const int shuffleLength = sampleRate > 0.0 && sampleRate < 1.0e9 ? juce::jmax (1, (int) std::lround (sampleRate * shuffleFadeMs / 1000.0)) : 1;
    m_shufflePosition = (int) std::lround ((double) m_shufflePosition * shuffleLength / m_shuffleLength);
    m_shuffleLength = shuffleLength;

    reset();
}

void BrixelAudioRoad::reset() noexcept
{
    // Nothing from before comes out: A's delay lines fall silent, and B with them.
    for (auto& line : m_aDelay)
        line.reset();
    m_bSilentFor = latencySamples;

    // The stamps ahead of the transport were made before the restart.
    m_onStampedRoad = false;
    m_restarted = true;
    m_wasMoving = false;

    for (auto& meter : m_meters)
        meter->reset();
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
void BrixelAudioRoad::process (juce::AudioBuffer<float>& buffer, BSource* source, Transport transport) noexcept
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

        auto pieceTransport = transport;
        if (transport.moving)
            pieceTransport.position += start;

        processPiece (channels, numChannels, piece, source, pieceTransport);
    }
}

void BrixelAudioRoad::processPiece (float* const* channels, int numChannels, int numSamples, BSource* source, Transport transport) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        m_aDelay[(size_t) c].processBlock (channels[c], numSamples);

    const juce::AudioBuffer<float> a (channels, numChannels, numSamples);
    m_meters[0]->process (a);
    m_meters[2]->process (a);

    const bool bArrived = fetchB (source, numChannels, numSamples, transport) > 0;
    auto& playing = m_bPlaying;

    // B plays only while it arrives; otherwise the output goes (or stays) to A.
    const bool towardsB = bArrived && isBSelected();
    const bool fadingBackToA = ! towardsB && m_crossfade.isRunning (false);
    if (towardsB || fadingBackToA)
        m_crossfade.process (channels, playing.getArrayOfReadPointers(), numChannels, numSamples, towardsB);
    storeChange (m_crossfading, m_crossfade.isRunning (towardsB));

    // The B buffer is cleared once a fade back to A has been
    // copied out, so the B meters read silence in those blocks.
    if (fadingBackToA)
        for (int c = 0; c < numChannels; ++c)
            playing.clear (c, 0, numSamples);

    applyShuffle (channels, numChannels, numSamples);

    const juce::AudioBuffer<float> b (playing.getArrayOfWritePointers(), numChannels, numSamples);
    m_meters[1]->process (b);
    m_meters[3]->process (b);
}

void BrixelAudioRoad::adaptB (int arrived, juce::AudioBuffer<float>& destination, int numChannels, int numSamples) noexcept
{
    const float* raw0 = m_bRaw.getReadPointer (0);
    const float* raw1 = m_bRaw.getReadPointer (juce::jmin (1, arrived - 1));

    for (int c = 0; c < numChannels; ++c)
    {
        float* out = destination.getWritePointer (c);

        if (numChannels == 1 && arrived >= 2)
            for (int i = 0; i < numSamples; ++i)
                out[i] = (raw0[i] + raw1[i]) * minus3dB;
        else if (numChannels == 2 && arrived == 1)
            for (int i = 0; i < numSamples; ++i)
                out[i] = raw0[i] * minus3dB;
        else
            std::copy (m_bRaw.getReadPointer (c), m_bRaw.getReadPointer (c) + numSamples, out);
    }
}

void BrixelAudioRoad::pullB (BSource& source, juce::AudioBuffer<float>& destination, int arrived, bool partial, int numChannels, int numSamples, const juce::int64* position) noexcept
{
    // B plays its first two channels, which go straight into the buffer when
    // they need no adapting to the output (stereo from stereo or wider, mono
    // from mono); a source that can leave channels out is asked for those
    // alone, any other for all of them.
    const int played = juce::jmin (arrived, maxOutputChannels);
    const bool direct = numChannels == played;
    float* pointers[maxBChannels] = {};
    for (int c = 0; c < arrived; ++c)
    {
        if (c < played)
            pointers[c] = (direct ? destination : m_bRaw).getWritePointer (c);
        else
            pointers[c] = partial ? nullptr : m_bRaw.getWritePointer (c);
    }

    if (position != nullptr)
        source.pullStampedB (pointers, numSamples, *position);
    else
        source.pullPlainB (pointers, numSamples);

    if (! direct)
        adaptB (arrived, destination, numChannels, numSamples);
}

int BrixelAudioRoad::fetchB (BSource* source, int numChannels, int numSamples, Transport transport) noexcept
{
    const float trimStart = m_currentTrim;
    m_currentTrim = m_trimGain.load();

    // The transport: a moving block that does not go on from the last one
    // (the first after a restart or a stop, a locate, a loop) is a break, and
    // the stamps ahead of it were made before it, for the latency's length.
    if (transport.moving)
    {
        if (m_restarted || ! m_wasMoving || transport.position != m_nextPosition)
            m_stampedFrom = transport.position + latencySamples;

        m_nextPosition = transport.position + numSamples;
    }
    m_restarted = false;
    m_wasMoving = transport.moving;

    const bool stamped = transport.stampedPulls && transport.moving && transport.position >= m_stampedFrom;
    const auto link = source != nullptr ? source->beginB (maxBChannels) : BSource::Link {};
    const int arrived = juce::jlimit (0, maxBChannels, link.channels);

    if (arrived == 0)
    {
        for (int c = 0; c < numChannels; ++c)
            m_bPlaying.clear (c, 0, numSamples);
        m_bSilentFor = juce::jmax (0, m_bSilentFor - numSamples);
        storeChange (m_onStampedRoad, false);
        return 0;
    }

    if (stamped)
    {
        pullB (*source, m_bPlaying, arrived, link.partial, numChannels, numSamples, &transport.position);
        pullB (*source, m_bBefore, arrived, link.partial, numChannels, numSamples, nullptr);

        // The stamps moved the place of the pulls (B had been judged a block
        // off, or the peer skipped blocks): from the old place to the new over the block.
        bool same = true;
        for (int c = 0; c < numChannels && same; ++c)
            same = std::equal (m_bBefore.getReadPointer (c), m_bBefore.getReadPointer (c) + numSamples, m_bPlaying.getReadPointer (c));

        if (! same)
        {
            const Ramp towardsNew (0.0f, 1.0f, numSamples);
            for (int c = 0; c < numChannels; ++c)
            {
                float* out = m_bPlaying.getWritePointer (c);
                const float* before = m_bBefore.getReadPointer (c);
                for (int i = 0; i < numSamples; ++i)
                    out[i] = before[i] + towardsNew.at (i + 1) * (out[i] - before[i]);
            }
        }
    }
    else
    {
        pullB (*source, m_bPlaying, arrived, link.partial, numChannels, numSamples, nullptr);
    }
    storeChange (m_onStampedRoad, stamped);

    // Silent for as long as A's delay lines after a restart.
    if (m_bSilentFor > 0)
    {
        const int silent = juce::jmin (m_bSilentFor, numSamples);
        for (int c = 0; c < numChannels; ++c)
            m_bPlaying.clear (c, 0, silent);
        m_bSilentFor -= silent;
    }

    // The trim, in place (nothing to do at unity, the usual gain).
    if (trimStart != 1.0f || m_currentTrim != 1.0f)
    {
        const Ramp trim (trimStart, m_currentTrim, numSamples);
        for (int c = 0; c < numChannels; ++c)
        {
            float* samples = m_bPlaying.getWritePointer (c);
            for (int i = 0; i < numSamples; ++i)
                samples[i] *= trim.at (i);
        }
    }

    return arrived;
}

void BrixelAudioRoad::applyShuffle (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (take (m_shuffleStopRequested) && m_shuffleDirection < 0)
        m_shuffleDirection = 1;

    if (take (m_shuffleRequested) && m_shuffleDirection >= 0)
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
        storeChange (m_shuffleActive, false);
}

/*
 * Buffers incoming blocks in a ring and, whenever more than a frame is waiting, copies one frame
 * out and updates three atomics in order: the statistic, the shown value slewed toward it, and the
 * held minimum. Hold and slew are kept in seconds and in samples, and the sample counts are
 * recomputed whenever the rate or a time changes.
 */
#include "spectral/statistics/BlockStatisticObserver.h"

#include "core/layouts/ZuRoutingLayouts.h"

namespace zu::spectral
{

BlockStatisticObserver::BlockStatisticObserver (int numChannels, int frameLength, double sampleRate, int maxBlockSize)
    : m_maxBlockSize (juce::jmax (1, maxBlockSize))
{
    m_input.setNumChannels (juce::jmax (1, numChannels));
    setFrameLength (frameLength);
    setSampleRate (sampleRate);
}

BlockStatisticObserver::~BlockStatisticObserver() = default;

//==============================================================================
void BlockStatisticObserver::setSampleRate (double sampleRate)
{
    // Compared in single precision, as stored, so an unchanged rate keeps the running hold.
    if ((float) sampleRate == m_sampleRate)
        return;

    m_sampleRate = (float) sampleRate;
    m_holdCounter = 0;
    m_holdSamples = (juce::int64) (m_holdTime * m_sampleRate);
    m_slewSamples = (juce::int64) (m_slewTime * m_sampleRate);
}

void BlockStatisticObserver::setHoldTime (float seconds)
{
    m_holdTime = seconds;
    m_holdCounter = 0;
    m_holdSamples = (juce::int64) (seconds * m_sampleRate);
}

void BlockStatisticObserver::setSlewTime (float seconds)
{
    m_slewTime = seconds;
    m_slewSamples = (juce::int64) (seconds * m_sampleRate);
}

void BlockStatisticObserver::setFrameLength (int frameLength)
{
    m_frameLength = juce::jmax (1, frameLength);
    m_frame.setSize (m_input.getNumChannels(), m_frameLength);
    // One frame waits for the sample after it: a frame and a block.
    m_input.ensureCapacity (m_frameLength + m_maxBlockSize + 1);
}

void BlockStatisticObserver::setNumChannels (int numChannels)
{
    m_input.setNumChannels (juce::jmax (1, numChannels));
    // Re-sizes the frame and the ring's capacity for the new channel count.
    setFrameLength (m_frameLength);
}

void BlockStatisticObserver::setSpeakers (int layout, int speakerA, int speakerB) noexcept
{
    m_layout = layout;
    m_speakerA = speakerA;
    m_speakerB = speakerB;
}

std::pair<int, int> BlockStatisticObserver::findChannels (int numChannels) const noexcept
{
    auto lookUp = [&] (int speaker) {
        const int channel = routingChannelPosition (m_layout, speaker);
        // A channel at or above the frame's channel count is reported as -1, so the statistic
        // falls to 0.
        return channel < numChannels ? channel : -1;
    };
    return { lookUp (m_speakerA), lookUp (m_speakerB) };
}

//==============================================================================
void BlockStatisticObserver::process (const juce::AudioBuffer<float>& block)
{
    m_input.write (block, true);

    // Strictly more than a frame: each frame waits until the sample after it has arrived.
    while (m_input.getNumReady() > m_frameLength)
    {
        m_input.read (m_frame, m_frameLength);

        // The current value is stored first, because updateShown() and updateHeld() read it back
        // through getCurrent().
        m_current.exchange (computeStatistic (m_frame), std::memory_order_relaxed);
        m_shown.exchange (updateShown (m_frameLength), std::memory_order_relaxed);
        m_held.exchange (updateHeld(), std::memory_order_relaxed);
        afterFrame();
    }
}

float BlockStatisticObserver::updateShown (int numSamples)
{
    const float current = getCurrent();
    const float shown = getShown();
    // Example: 1024-sample frames with a 1 s slew at 48000 Hz move at most 1024 / 48000, about
    // 0.021, per frame.
    const float step = (float) numSamples / (float) m_slewSamples;

    if (current > shown && m_slewTime != noSlew)
        return juce::jmin (shown + step, current);

    if (shown > current && m_slewTime != noSlew)
        return shown - step > current ? shown - step : current;

    return current;
}

float BlockStatisticObserver::updateHeld()
{
    const float current = getCurrent();
    const float held = getHeld();

    // A statistic at or below the held value replaces it at once and restarts the hold.
    if (current <= held)
    {
        m_holdCounter = 0;
        return current;
    }

    if (m_holdTime == holdForever)
        return held;

    // The counter advances by one frame per call, so the hold ends on the first frame after
    // holdSamples have been counted.
    if (m_holdCounter < m_holdSamples)
    {
        m_holdCounter += m_frameLength;
        return held;
    }

    // Without a slew, or with no sample rate, the held value jumps straight to 0.
    if (m_slewTime == noSlew || m_sampleRate == 0.0f)
        return 0.0f;

    const float risen = held + (float) m_frameLength / (float) m_slewSamples;
    // The rise stops at 0 and never goes above it.
    return risen > 0.0f ? 0.0f : risen;
}

} // namespace zu::spectral

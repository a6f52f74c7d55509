#include "core/audio/ZuJuceFilterManagerBase.h"

namespace
{
// A filter that is still not ready after this many tries is asked again at the next update().
constexpr int maxFirstUpdateAttempts = 1000;
} // namespace

void ZuJuceFilterManagerBase::reserve (int maxNumChannels, int maxBlockSize)
{
    m_copy.setSize (juce::jmax (0, maxNumChannels), juce::jmax (0, maxBlockSize), false, true, true);
}

void ZuJuceFilterManagerBase::prepare (double sampleRate)
{
    if (m_context == nullptr)
        return;

    m_current = 0;
    getFilter (0).prepare (m_context, sampleRate);
    getFilter (1).prepare (m_context, sampleRate);
}

void ZuJuceFilterManagerBase::reset()
{
    if (m_context == nullptr)
        return;

    getFilter (0).reset (m_context);
    getFilter (1).reset (m_context);
}

bool ZuJuceFilterManagerBase::update()
{
    if (m_context == nullptr)
        return false;

    if (! m_initialised)
    {
        for (int attempt = 0; attempt < maxFirstUpdateAttempts; ++attempt)
        {
            if (getFilter (m_current).update (m_context))
            {
                m_initialised = true;
                return true;
            }
        }
        return false;
    }

    // New settings wait until the pending switch has faded.
    if (m_switchPending)
        return false;

    if (! getFilter (1 - m_current).update (m_context))
        return false;

    if (m_context->crossfade)
        m_switchPending = true;
    else
        m_current = 1 - m_current;

    return true;
}

void ZuJuceFilterManagerBase::process (juce::AudioBuffer<float>& buffer, bool runBothNow, bool fadeNow, ZuJuceFilterManagerBase* partner)
{
    if (m_context == nullptr || ! m_initialised)
        return;

    // Chained to itself would swap twice, i.e. not at all.
    if (partner == this)
        partner = nullptr;

    const bool needCopy = runBothNow || m_runBoth || m_switchPending;
    if (needCopy)
        copyInput (buffer, partner);

    getFilter (m_current).process (m_context, buffer, true);

    if (needCopy)
        getFilter (1 - m_current).process (m_context, m_copy, false);

    if (fadeNow && m_switchPending)
    {
        fadeToCopy (buffer);
        buffer.setNotClear();

        swapFilters();
        if (partner != nullptr)
            partner->swapFilters();
    }
}

void ZuJuceFilterManagerBase::copyInput (const juce::AudioBuffer<float>& buffer, const ZuJuceFilterManagerBase* partner)
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    // The copy always has the block's shape. Whatever a partner's copy of another
    // shape does not cover is this block's own input.
    m_copy.setSize (numChannels, numSamples, false, false, true);
    for (int channel = 0; channel < numChannels; ++channel)
        m_copy.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    if (partner == nullptr)
        return;

    const auto& source = partner->m_copy;
    const int sharedChannels = juce::jmin (numChannels, source.getNumChannels());
    const int sharedSamples = juce::jmin (numSamples, source.getNumSamples());
    for (int channel = 0; channel < sharedChannels; ++channel)
        m_copy.copyFrom (channel, 0, source, channel, 0, sharedSamples);
}

void ZuJuceFilterManagerBase::fadeToCopy (juce::AudioBuffer<float>& buffer) const
{
    const int numSamples = buffer.getNumSamples();
    const int start = juce::jlimit (0, numSamples, m_context->fadeStartSample);
    if (start >= numSamples)
        return;

    // Gain of the new output: 0 at the start, rising by 1 / (n - start) per sample.
    const double length = numSamples - start;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* out = buffer.getWritePointer (channel);
        const auto* fresh = m_copy.getReadPointer (channel);
        for (int k = start; k < numSamples; ++k)
        {
            const auto g = (float) ((k - start) / length);
            out[k] = (1.0f - g) * out[k] + g * fresh[k];
        }
    }
}

void ZuJuceFilterManagerBase::swapFilters() noexcept
{
    m_current = 1 - m_current;
    m_switchPending = false;
}

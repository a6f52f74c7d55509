#include "spectral/analysis/SpectrumAnalyser.h"

#include "spectral/analysis/FrequencyWeighting.h"

#include <algorithm>

namespace zu::spectral
{
namespace
{
template <typename Store>
void zero (Store& store) noexcept
{
    if (store.getNumValues() > 0)
        std::fill (store.getData(), store.getData() + store.getNumValues(), typename std::remove_pointer_t<decltype (store.getData())> {});
}
} // namespace

SpectrumAnalyser::SpectrumAnalyser (int numChannels, int fftSize, float sampleRate)
    : m_lastBin (juce::jmax (0, fftSize / 2)), m_sampleRate (sampleRate)
{
    for (int i = 0; i < 2; ++i)
    {
        m_power[i] = new PowerStore (numChannels, fftSize);
        m_complexCopy[i] = new ComplexStore (numChannels, fftSize);
    }

    m_accumulator = new PowerStore (numChannels, fftSize);
    m_weightingTable.assign ((size_t) m_lastBin + 1, 1.0f);
}

SpectrumAnalyser::~SpectrumAnalyser() = default;

void SpectrumAnalyser::setWeighting (bool on, int type) noexcept
{
    m_weightingOn = on;
    m_weightingType = type;
}

//==============================================================================
int SpectrumAnalyser::writeFrame (const ComplexStore* spectrum)
{
    if (spectrum == nullptr || spectrum->getNumValues() <= 0)
        return -1;

    m_cleared = false;
    m_flipPending.store (false, std::memory_order_release);

    const int front = m_front.load (std::memory_order_relaxed);
    const int target = m_frozen.load (std::memory_order_acquire) ? front : 1 - front;

    auto& power = *m_power[target];
    const int n = juce::jmin (spectrum->getNumValues(), power.getNumValues());
    const auto* bins = spectrum->getData();
    auto* out = power.getData();
    for (int i = 0; i < n; ++i)
        out[i] = bins[i].re * bins[i].re + bins[i].im * bins[i].im;

    if (m_keepComplex)
    {
        auto& copy = *m_complexCopy[target];
        std::copy (bins, bins + juce::jmin (spectrum->getNumValues(), copy.getNumValues()), copy.getData());
    }

    if (m_weightingOn && m_weightingType != none)
        applyWeighting (m_power[target]);

    return target;
}

void SpectrumAnalyser::finishFrame()
{
    if (m_frozen.load (std::memory_order_acquire))
        return;

    if (m_flipHold.load (std::memory_order_acquire) > 0)
        m_flipPending.store (true, std::memory_order_release);
    else
        flip();
}

void SpectrumAnalyser::update (ComplexStore::Ptr spectrum)
{
    if (writeFrame (spectrum.get()) >= 0)
        finishFrame();
}

void SpectrumAnalyser::updateAndAverage (ComplexStore::Ptr spectrum)
{
    const int target = writeFrame (spectrum.get());
    if (target < 0)
        return;

    // The frame's own power, before the exchange merges older peaks into it.
    auto& sum = *m_accumulator;
    const auto& frame = *m_power[target];
    const int n = juce::jmin (sum.getNumValues(), frame.getNumValues());
    for (int i = 0; i < n; ++i)
        sum.getData()[i] += frame.getData()[i];

    finishFrame();

    ++m_averageCount;
    const float g = 1.0f / (float) m_averageCount;
    for (auto& power : m_power)
    {
        const int m = juce::jmin (n, power->getNumValues());
        for (int i = 0; i < m; ++i)
            power->getData()[i] = sum.getData()[i] * (double) g;
    }
}

void SpectrumAnalyser::flip()
{
    const int oldFront = m_front.load (std::memory_order_relaxed);
    const int newFront = 1 - oldFront;

    if (! m_frontSeen.load (std::memory_order_acquire))
    {
        const auto& old = *m_power[oldFront];
        auto& next = *m_power[newFront];
        const int n = juce::jmin (old.getNumValues(), next.getNumValues());
        for (int i = 0; i < n; ++i)
            next.getData()[i] = juce::jmax (next.getData()[i], old.getData()[i]);
    }

    m_front.store (newFront, std::memory_order_release);
    m_flipCount.fetch_add (1, std::memory_order_acq_rel);
    m_frontSeen.store (false, std::memory_order_release);
}

void SpectrumAnalyser::clearBuffers()
{
    m_front.store (0, std::memory_order_release);
    if (m_cleared)
        return;

    for (int i = 0; i < 2; ++i)
    {
        zero (*m_power[i]);
        if (m_keepComplex)
            zero (*m_complexCopy[i]);
    }

    m_cleared = true;
}

void SpectrumAnalyser::reset()
{
    clearBuffers();
    zero (*m_accumulator);
    m_averageCount = 0;
}

//==============================================================================
void SpectrumAnalyser::buildWeightingTable()
{
    if (m_weightingTable.empty())
        return;

    if (m_weightingType >= aWeighting && m_weightingType <= tilt6dB
        && (m_weightingType != m_tableType || m_sampleRate != m_tableSampleRate))
    {
        const float binWidth = m_lastBin > 0 ? m_sampleRate / (float) (2 * m_lastBin) : 0.0f;
        // The bin of 1 kHz: (2 x lastBin x 1000) / sample rate.
        const float binOf1kHz = m_sampleRate > 0.0f ? (float) (2 * m_lastBin * 1000) / m_sampleRate : 0.0f;

        for (int k = 0; k <= m_lastBin; ++k)
        {
            if (m_weightingType <= dWeighting)
                m_weightingTable[(size_t) k] = (float) weightingPowerGain (m_weightingType, (double) ((float) k * binWidth));
            else
                m_weightingTable[(size_t) k] = tiltPowerGain (k, binOf1kHz, (float) (m_weightingType - tilt1dB + 1));
        }

        m_tableType = m_weightingType;
        m_tableSampleRate = m_sampleRate;
    }

    if (m_weightingTable.size() > 1)
        m_weightingTable[0] = m_weightingTable[1];
}

void SpectrumAnalyser::applyWeighting (PowerStore::Ptr power)
{
    buildWeightingTable();

    if (m_weightingType == none || power == nullptr)
        return;

    const int bins = juce::jmin (power->getNumBins(), (int) m_weightingTable.size());
    for (int channel = 0; channel < power->getNumChannels(); ++channel)
    {
        auto* row = power->getChannelData (channel);
        for (int k = 0; k < bins; ++k)
            row[k] *= (double) m_weightingTable[(size_t) k];
    }
}

} // namespace zu::spectral

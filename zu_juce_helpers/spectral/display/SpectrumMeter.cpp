/*
 * Turns each complex spectrum into per-bin meter levels and held peaks, and publishes both to
 * display readers. setSize() reallocates every store and reruns the ballistics, because the
 * per-frame factors depend on N and the sample rate. processSpectrum() works only on stores that
 * already exist. publishDisplay() copies levels and peaks into one write index of the paired
 * display stores. readLatestDisplayData() copies out under m_readerLock, the same lock setSize()
 * takes when it replaces the display stores.
 */
#include "spectral/display/SpectrumMeter.h"

#include "core/observers/ZuDisplayDataPair.h"

#include <cmath>

namespace zu::spectral
{
namespace
{
constexpr float factorOff = 100000.0f;
constexpr float factorCap = 1.0e10f;

/** 10^(dB / 20), capped once a frame's change passes 200 dB. */
float factorOfDecibels (float decibels) noexcept
{
    // A non-finite change, or one above 200 dB, gives the fixed cap rather than an exp of it.
    if (! std::isfinite (decibels) || decibels > 200.0f)
        return factorCap;

    // k is ln 10 / 20, about 0.1151. Example: 1.067 dB gives e^(0.1151 x 1.067), about 1.131.
    const float k = std::log (10.0f) / 20.0f;
    return std::exp (k * decibels);
}

/** The display's level factor for each FFT size, 256 to 131072. */
float levelCorrectionFor (int fftSize) noexcept
{
    constexpr float factors[] = { 15.70006f, 7.978886f, 4.289406f, 1.957961f, 1.0f, 0.5451350f, 0.2431501f, 0.1215750f, 0.06078751f, 0.03039376f };
    float factor = 1.0f;
    // An FFT size not in the list keeps factor 1 before the common multiplier.
    for (int i = 0; i < 10; ++i)
        if (fftSize == (256 << i))
            factor = factors[i];

    return factor * 0.44878614f;
}

void zero (FreqDataStore<double>& store) noexcept
{
    if (store.getNumValues() > 0)
        std::fill (store.getData(), store.getData() + store.getNumValues(), 0.0);
}
} // namespace

SpectrumMeter::SpectrumMeter (int numChannels, int fftSize, float sampleRate)
{
    prepare (numChannels, fftSize, sampleRate);
}

SpectrumMeter::~SpectrumMeter() = default;

void SpectrumMeter::prepare (int numChannels, int fftSize, float sampleRate)
{
    // Both rates are zeroed first, so the refresh inside setSampleRate() can't reuse old rates.
    // setSize() then refreshes again with the new N, and only after that are the default release
    // and attack set.
    m_resetRequested.store (false, std::memory_order_release);
    m_releaseRate = 0.0f;
    m_attackRate = 0.0f;
    setSampleRate (sampleRate);
    setSize (fftSize, numChannels);
    setReleaseRate (100.0f);
    setAttackRate (noLimit);
    prepared();
    m_levelCorrection = levelCorrectionFor (m_fftSize);
}

//==============================================================================
void SpectrumMeter::setReleaseRate (float dbPerSecond)
{
    m_releaseRate = dbPerSecond;
    if (dbPerSecond == noLimit)
        m_releaseFactor = factorOff;
    else
        m_releaseFactor = factorOfDecibels (m_sampleRate > 0.0f ? (float) m_fftSize * (dbPerSecond * 0.5f) / m_sampleRate : 0.0f);
}

void SpectrumMeter::setAttackRate (float dbPerSecond)
{
    m_attackRate = dbPerSecond;
    if (dbPerSecond == noLimit)
        m_attackFactor = factorOff;
    else
        m_attackFactor = factorOfDecibels (m_sampleRate > 0.0f ? ((float) m_fftSize / m_sampleRate) * dbPerSecond : 0.0f);
}

void SpectrumMeter::setHoldTime (float seconds)
{
    m_holdTime = seconds;
    if (seconds == noLimit)
        m_holdFrames = factorOff;
    else
        m_holdFrames = m_fftSize > 0 ? seconds * m_sampleRate / (float) m_fftSize : 0.0f;
}

void SpectrumMeter::setSampleRate (float sampleRate)
{
    m_sampleRate = sampleRate;
    refreshBallistics();
}

void SpectrumMeter::refreshBallistics()
{
    setReleaseRate (m_releaseRate);
    setAttackRate (m_attackRate);
    setHoldTime (m_holdTime);
}

void SpectrumMeter::setSize (int fftSize, int numChannels)
{
    m_fftSize = fftSize;
    m_numChannels = numChannels;

    m_levels = createDoubleStore();
    m_peaks = createDoubleStore();
    {
        // A display may be reading the old stores.
        const juce::ScopedLock sl (m_readerLock);
        for (int i = 0; i < 2; ++i)
        {
            m_levelDisplay[i] = createDoubleStore();
            m_peakDisplay[i] = createDoubleStore();
        }
    }
    // The hold counters have the levels' shape, so the same channel and bin indices reach them.
    m_holdCounters = new FreqDataStore<int> (numChannels, fftSize);

    refreshBallistics();
}

SpectrumMeter::LevelStore::Ptr SpectrumMeter::createDoubleStore() const
{
    return new LevelStore (m_numChannels, m_fftSize);
}

//==============================================================================
double SpectrumMeter::smooth (double magnitude, double previous) const noexcept
{
    // A level falls by at most one release factor per frame, and never below the new magnitude.
    if (previous > magnitude && m_releaseRate != noLimit)
        return juce::jmax (previous / (double) m_releaseFactor, magnitude);

    // From no less than factor x 1e-6, so that a level can leave 0.
    if (magnitude > previous && m_attackRate != noLimit)
        return juce::jmin (juce::jmax ((double) m_attackFactor * 1.0e-6, (double) m_attackFactor * previous), magnitude);

    return magnitude;
}

void SpectrumMeter::processSpectrum (ComplexStore::Ptr spectrum)
{
    if (spectrum == nullptr || spectrum->getNumValues() <= 0)
        return;

    // Only levels and peaks are zeroed; the hold counters keep their counts.
    if (m_resetRequested.exchange (false, std::memory_order_acq_rel))
    {
        zero (*m_levels);
        zero (*m_peaks);
    }

    // Channels and bins are limited to both shapes, so a spectrum of another size is read only
    // where the two overlap.
    const int channels = juce::jmin (spectrum->getNumChannels(), m_levels->getNumChannels());
    const int bins = juce::jmin (spectrum->getNumBins(), m_levels->getNumBins());

    for (int c = 0; c < channels; ++c)
    {
        const auto* in = spectrum->getChannelData (c);
        auto* levels = m_levels->getChannelData (c);
        auto* peaks = m_peaks->getChannelData (c);
        auto* counters = m_holdCounters->getChannelData (c);

        for (int j = 0; j < bins; ++j)
        {
            const double level = smooth (std::sqrt (in[j].re * in[j].re + in[j].im * in[j].im), levels[j]);

            // A level at or above the peak raises it and restarts its hold. Below it, the counter
            // runs until it passes m_holdFrames. Then the peak falls by one release factor per
            // frame, never below the level.
            if (peaks[j] <= level)
            {
                peaks[j] = level;
                counters[j] = 0;
            }
            else if (m_holdTime != noLimit)
            {
                if ((float) counters[j] > m_holdFrames && m_releaseRate != noLimit)
                    peaks[j] = juce::jmax (peaks[j] / (double) m_releaseFactor, level);
                else
                    ++counters[j];
            }

            levels[j] = level;
        }
    }

    publish (spectrum, bins);
}

void SpectrumMeter::publish (ComplexStore::Ptr, int)
{
    publishDisplay();
}

void SpectrumMeter::publishDisplay()
{
    const int w = ZuDisplayDataProtocol::beginDisplayWrite (m_displayFlags);
    m_levelDisplay[w]->copyFrom (m_levels);
    m_peakDisplay[w]->copyFrom (m_peaks);
    ZuDisplayDataProtocol::endDisplayWrite (m_displayFlags);
}

void SpectrumMeter::readLatestDisplayData (LevelStore::Ptr& levels, LevelStore::Ptr& peaks)
{
    // The lock keeps setSize() from replacing the display stores during the copy; the writer's
    // publishDisplay() takes no lock.
    const juce::ScopedLock sl (m_readerLock);
    const int latest = ZuDisplayDataProtocol::takeLatestDisplayIndex (m_displayFlags);
    copyDisplayStore<double> (m_levelDisplay[latest], levels);
    copyDisplayStore<double> (m_peakDisplay[latest], peaks);
}

} // namespace zu::spectral

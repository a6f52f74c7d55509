#pragma once

#include "core/audio/FreqDataStore.h"

#include <atomic>

namespace zu::spectral
{

/** Meter ballistics per bin of each channel, published for a display.

    Each frame the magnitude of every bin is smoothed (a limited attack and
    release per frame, the rates set in dB per second), and a peak per bin is
    held for the hold time and then falls at the release rate, never below
    the level. The smoothed levels and the peaks are then copied into the
    write halves of two display pairs under one flags word (bit 0 the store
    index the writer fills, bit 1 new data, bit 2 writer copying), from which
    readLatestDisplayData() takes both stores of one frame.

    The release factor is per half frame's time (N x rate x 0.5 / sample
    rate dB), which suits half-overlapped frames. A rate of noLimit (1e5)
    switches its limit off, a hold time of noLimit holds for ever (the
    default); factors are capped at 1e10 once a frame's change passes 200 dB.

    Threads: processSpectrum() and every setter on the analysis thread (or
    while it is stopped); prepare() and setSize() allocate, processSpectrum()
    does not. readLatestDisplayData() on display threads (they serialise on
    the meter's lock; the writer never waits). requestReset() from any
    thread: it takes effect at the next frame.
*/
class SpectrumMeter
{
public:
    using LevelStore = FreqDataStore<double>;
    using ComplexStore = FreqDataStore<ComplexType<double>>;

    /** A rate or hold time that switches its limit off. */
    static constexpr float noLimit = 1.0e5f;

    /** prepare() with these values. */
    SpectrumMeter (int numChannels, int fftSize, float sampleRate);
    virtual ~SpectrumMeter();

    /** Full set-up: release 100 dB/s, attack unlimited, stores for the shape. */
    void prepare (int numChannels, int fftSize, float sampleRate);

    //==============================================================================
    virtual void setReleaseRate (float dbPerSecond);
    virtual void setAttackRate (float dbPerSecond);
    virtual void setHoldTime (float seconds);

    /** Called at the end of prepare(), before the level correction is set. */
    virtual void prepared() {}

    virtual void setSampleRate (float sampleRate);

    /** The three rate setters again with the stored values. */
    void refreshBallistics();

    /** Zeroes levels and peaks at the start of the next frame. */
    void requestReset() noexcept { m_resetRequested.store (true, std::memory_order_release); }

    //==============================================================================
    /** One frame of ballistics, then publish(). */
    void processSpectrum (ComplexStore::Ptr spectrum);

    /** After each frame: publishDisplay(). */
    virtual void publish (ComplexStore::Ptr spectrum, int numBins);

    /** The new level of a bin: its magnitude, limited in attack and release. */
    virtual double smooth (double magnitude, double previous) const noexcept;

    /** New zeroed stores of that shape; the ballistics follow the new N. */
    virtual void setSize (int fftSize, int numChannels);

    /** Copies levels and peaks into the display stores the writer owns now. */
    void publishDisplay();

    /** A new zeroed store of numChannels rows for N. */
    LevelStore::Ptr createDoubleStore() const;

    //==============================================================================
    /** The reader: when a frame is waiting, swaps the writer to the other
        stores; copies the levels and peaks of the latest published frame
        into the given stores (reused when their shape fits, else cloned). */
    void readLatestDisplayData (LevelStore::Ptr& levels, LevelStore::Ptr& peaks);

    //==============================================================================
    float getReleaseFactor() const noexcept { return m_releaseFactor; }
    float getAttackFactor() const noexcept { return m_attackFactor; }
    float getHoldFrames() const noexcept { return m_holdFrames; }

    /** A level factor for the FFT size, for the display. */
    float getLevelCorrection() const noexcept { return m_levelCorrection; }

    int getFftSize() const noexcept { return m_fftSize; }
    int getNumChannels() const noexcept { return m_numChannels; }
    juce::uint32 getDisplayFlags() const noexcept { return m_displayFlags.load (std::memory_order_acquire); }

    /** The analysis thread's own levels and peaks. */
    const LevelStore& getLevels() const noexcept { return *m_levels; }
    const LevelStore& getPeaks() const noexcept { return *m_peaks; }

    /** One of the display stores (index 0 or 1), for tests and tools. */
    LevelStore::Ptr getLevelDisplay (int index) const { return m_levelDisplay[index & 1]; }
    LevelStore::Ptr getPeakDisplay (int index) const { return m_peakDisplay[index & 1]; }

private:
    std::atomic<juce::uint32> m_displayFlags { 0 };
    juce::CriticalSection m_readerLock;
    LevelStore::Ptr m_levelDisplay[2];
    LevelStore::Ptr m_peakDisplay[2];
    FreqDataStore<int>::Ptr m_holdCounters;
    LevelStore::Ptr m_peaks;
    LevelStore::Ptr m_levels;
    float m_releaseRate = 0.0f;
    float m_releaseFactor = 1.0f;
    float m_attackRate = 0.0f;
    float m_attackFactor = 1.0f;
    float m_holdTime = noLimit;
    float m_holdFrames = 100000.0f;
    std::atomic<bool> m_resetRequested { false };
    int m_fftSize = 0;
    int m_numChannels = 0;
    float m_levelCorrection = 1.0f;
    float m_sampleRate = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumMeter)
};

} // namespace zu::spectral

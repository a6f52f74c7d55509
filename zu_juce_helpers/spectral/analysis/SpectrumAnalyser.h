#pragma once

#include "core/audio/FreqDataStore.h"

#include <atomic>
#include <vector>

namespace zu::spectral
{

/** Turns a stream of complex spectra into power spectra for a display.

    Each frame's power (re^2 + im^2 of every bin), optionally weighted (A, B,
    C, D or a tilt of 1 to 6 dB per octave about 1 kHz), goes into the back
    buffer of a pair; then the buffers are exchanged, and unless the reader has
    marked the front as seen, the new front keeps the larger power of the two
    per bin, so a reader that falls behind still sees every peak.
    updateAndAverage() publishes instead the mean of every frame's own power
    since the last reset().

    The weighting curves are the standard transfer functions' power gains
    |H(j 2 pi f)|^2, 0 dB at 1 kHz; the tilts are 10^(s log2 (f / 1000) / 10);
    bin 0 takes bin 1's gain.

    Threads: update(), updateAndAverage(), reset() and the setters on the
    analysis (writer) thread; a reader thread shows getPower (getFront()),
    marks it with setFrontSeen() and may hold exchanges off with
    setFlipHold() while it copies. The flags are atomics; the stores are not
    locked. Nothing allocates after construction.
*/
class SpectrumAnalyser
{
public:
    using PowerStore = FreqDataStore<double>;
    using ComplexStore = FreqDataStore<ComplexType<double>>;

    enum Weighting
    {
        none = 0,
        aWeighting = 1,
        bWeighting = 2,
        cWeighting = 3,
        dWeighting = 4,
        tilt1dB = 5, // ... to tilt1dB + 5: 6 dB per octave
        tilt6dB = 10
    };

    /** Stores for spectra of numChannels rows of N/2 + 1 bins. */
    SpectrumAnalyser (int numChannels, int fftSize, float sampleRate);
    ~SpectrumAnalyser();

    //==============================================================================
    /** One frame: power, copy and weighting into the back buffer, then the
        exchange (or, while frozen, straight into the front). */
    void update (ComplexStore::Ptr spectrum);

    /** update(), then the mean power of all frames since reset() into both buffers. */
    void updateAndAverage (ComplexStore::Ptr spectrum);

    /** Exchanges the buffers, merging the old front's peaks unless it was seen. */
    void flip();

    /** Zeroes both buffers (once until the next frame) and makes buffer 0 the front. */
    void clearBuffers();

    /** clearBuffers() and a new mean from the next frame on. */
    void reset();

    /** Multiplies every row of the store by the weighting curve of the bins. */
    void applyWeighting (PowerStore::Ptr power);

    //==============================================================================
    // The reader's side.
    int getFront() const noexcept { return m_front.load (std::memory_order_acquire); }
    PowerStore::Ptr getPower (int index) const { return m_power[index & 1]; }
    ComplexStore::Ptr getComplexCopy (int index) const { return m_complexCopy[index & 1]; }
    int getFlipCount() const noexcept { return m_flipCount.load (std::memory_order_acquire); }
    bool isFlipPending() const noexcept { return m_flipPending.load (std::memory_order_acquire); }
    void setFrontSeen() noexcept { m_frontSeen.store (true, std::memory_order_release); }
    void setFlipHold (int hold) noexcept { m_flipHold.store (hold, std::memory_order_release); }

    //==============================================================================
    void setFrozen (bool frozen) noexcept { m_frozen.store (frozen, std::memory_order_release); }
    bool isFrozen() const noexcept { return m_frozen.load (std::memory_order_acquire); }
    void setWeighting (bool on, int type) noexcept;
    void setKeepComplex (bool keep) noexcept { m_keepComplex = keep; }
    void setSampleRate (float sampleRate) noexcept { m_sampleRate = sampleRate; }
    int getLastBin() const noexcept { return m_lastBin; }
    const std::vector<float>& getWeightingTable() const noexcept { return m_weightingTable; }

private:
    /** Power (and copy, weighting) into the buffer this frame goes to; its index, or -1. */
    int writeFrame (const ComplexStore* spectrum);

    /** The exchange after a frame: now, postponed under flipHold, or none while frozen. */
    void finishFrame();

    void buildWeightingTable();

    PowerStore::Ptr m_power[2];
    ComplexStore::Ptr m_complexCopy[2];
    std::atomic<int> m_front { 0 };
    int m_lastBin = 0;
    std::atomic<int> m_flipHold { 0 };
    std::atomic<bool> m_frozen { false };
    std::atomic<bool> m_flipPending { false };
    std::atomic<bool> m_frontSeen { false };
    std::atomic<int> m_flipCount { 0 };
    bool m_weightingOn = false;
    std::vector<float> m_weightingTable;
    int m_weightingType = none;
    float m_sampleRate = 0.0f;
    bool m_keepComplex = false;
    bool m_cleared = true;
    int m_averageCount = 0;
    PowerStore::Ptr m_accumulator;

    // What the table was last built for.
    int m_tableType = none;
    float m_tableSampleRate = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyser)
};

} // namespace zu::spectral

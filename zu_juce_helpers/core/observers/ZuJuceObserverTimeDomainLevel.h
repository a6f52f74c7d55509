#pragma once

#include "core/observers/ZuJuceObserverTimeDomain.h"

#include <atomic>

/** The reader's half of every level observer: turns the linear value that the
    audio thread leaves behind into the dB a meter shows, with a limited fall
    rate and a dB offset.

    The hand-over is a single float, the current value. A subclass's process()
    raises it (peak) or replaces it (one value per window); each read takes it
    and puts the no-data mark in its place, so a read that finds the mark
    shows the last measured value again. A value stored between a read's load
    and its store of the mark is lost for that one read; the next block brings
    a new one. All shared fields are relaxed atomics: no lock and no
    read-modify-write on either side.

    Threads: the subclass's process() on the audio thread; readLevelDb() and
    getPeakLevelDb() on the reader's thread; the setters from the owner (the
    processor or the editor), at any time.

    @see ZuJuceObserverLevelMeter, ZuJuceObserverRmsMeter
*/
class ZuJuceObserverTimeDomainLevel : public ZuJuceObserverTimeDomain
{
public:
    /** The mark a read leaves in the current value, and the shown level after a reset. */
    static constexpr float noDataSentinel = -1000.0f;

    /** What reset() puts into the current and the last measured value. */
    static constexpr float resetLinear = 0.0f;

    /** The dB of any value below 1e-10: silence, but a finite number. */
    static constexpr float silenceDb = -1.0e10f;

    /** The fall rate that switches the fall off: each read shows exactly what
        was measured since the previous one. */
    static constexpr float noFall = 1000000.0f;

    /** 40 dB in 3 seconds. */
    static constexpr float defaultFallRateDbPerSecond = 40.0f / 3.0f;

    //==============================================================================
    float readLevelDb() override;
    float getPeakLevelDb() const override;

    //==============================================================================
    /** dB added to every level this observer reports. */
    void setGainOffsetDb (float offsetDb) noexcept { m_gainOffsetDb.store (offsetDb, std::memory_order_relaxed); }
    float getGainOffsetDb() const noexcept { return m_gainOffsetDb.load (std::memory_order_relaxed); }

    /** How fast the shown level may move away from the measured one, in dB per
        second; noFall shows every measurement at once. */
    void setFallRateDbPerSecond (float dbPerSecond) noexcept { m_fallRateDbPerSecond.store (dbPerSecond, std::memory_order_relaxed); }
    float getFallRateDbPerSecond() const noexcept { return m_fallRateDbPerSecond.load (std::memory_order_relaxed); }

    /** 1: the shown level may only fall slowly (and rises at once);
        -1: it may only rise slowly (and falls at once). */
    void setFallDirection (float direction) noexcept { m_fallDirection.store (direction, std::memory_order_relaxed); }
    float getFallDirection() const noexcept { return m_fallDirection.load (std::memory_order_relaxed); }

    /** The current value as it stands, without reading it: the running
        linear peak, or noDataSentinel when nothing arrived since the last
        read. For displays that show the raw value (the centre-zero bar). */
    float peekCurrentLinear() const noexcept { return loadCurrentLinear(); }

protected:
    explicit ZuJuceObserverTimeDomainLevel (float fallRateDbPerSecond);

    /** Wall-clock milliseconds for the fall. A subclass with another clock
        calls restartReadClock() from its constructor. */
    virtual juce::int64 getCurrentTimeMs() const;

    /** Takes the time of the last read from getCurrentTimeMs(). */
    void restartReadClock() noexcept;

    //==============================================================================
    // The audio thread's side of the hand-over.
    float loadCurrentLinear() const noexcept { return m_peakLinear.load (std::memory_order_relaxed); }
    void storeCurrentLinear (float value) noexcept { m_peakLinear.store (value, std::memory_order_relaxed); }

    /** The value measured since the last read when there is one (it becomes
        the last measured value), else the last measured value. The current
        value stays as it is. */
    float takeLatestLinear() noexcept;

    /** The current and the last measured value back to resetLinear, the shown
        level to the no-data mark; the time of the last read stays. */
    void resetLevel() noexcept;

private:
    std::atomic<float> m_gainOffsetDb { 0.0f };
    std::atomic<float> m_peakLinear { resetLinear };
    std::atomic<juce::int64> m_lastReadTimeMs { 0 };
    std::atomic<float> m_shownDb { noDataSentinel };
    std::atomic<float> m_heldLinear { resetLinear };
    std::atomic<float> m_fallRateDbPerSecond;
    std::atomic<float> m_fallDirection { 1.0f };
};

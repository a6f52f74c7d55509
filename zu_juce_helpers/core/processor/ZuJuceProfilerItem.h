#pragma once

#include "core/system/ZuClock.h"

#include <atomic>

/**
    One named timing counter of the processor's profiler: how long a piece of
    work takes (smoothed and peak, in milliseconds), its share of a time budget
    where one is known, and optionally how often it starts.

    Threads: start() and stop() run on the one thread that does the measured
    work (audio, message or OpenGL thread); they take no lock and allocate
    nothing, and cost one flag test while the item is disabled. The enabled
    flag is written from the message thread. The statistics are read by the
    overlay from another thread without a lock: each is stored whole, so a
    reader sees a value that is at worst one measurement old.

    @see ZuJuceProfiler
*/
class ZuJuceProfilerItem
{
public:
    /** A disabled item with nothing measured. The clock must outlive the item. */
    explicit ZuJuceProfilerItem (const juce::String& name, const ZuClock& clock = ZuClock::getDefault());
    virtual ~ZuJuceProfilerItem();

    //==============================================================================
    void setEnabled (bool shouldBeEnabled) noexcept { m_enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return m_enabled; }

    /** Whether the description also shows how often measurements start. */
    void setIntervalTracked (bool shouldBeTracked) noexcept { m_intervalTracked = shouldBeTracked; }
    bool isIntervalTracked() const noexcept { return m_intervalTracked; }

    const juce::String& getName() const noexcept { return m_name; }

    //==============================================================================
    /** Starts a measurement without a budget (when enabled). */
    void start() noexcept;

    /** Starts a measurement that may take budgetMilliseconds (when enabled).
        A budget that is not a positive finite number counts as none.
    */
    void start (double budgetMilliseconds) noexcept;

    /** Ends the running measurement and folds it into the statistics; does
        nothing while disabled or when no measurement is running.
    */
    void stop() noexcept;

    /** Measures a scope: starts on construction, stops on destruction, so the
        measurement also ends when the measured code throws.
    */
    class ScopedMeasurement
    {
    public:
        explicit ScopedMeasurement (ZuJuceProfilerItem& itemToMeasure) noexcept;
        ScopedMeasurement (ZuJuceProfilerItem& itemToMeasure, double budgetMilliseconds) noexcept;
        ~ScopedMeasurement();

    private:
        ZuJuceProfilerItem& m_item;

        JUCE_DECLARE_NON_COPYABLE (ScopedMeasurement)
    };

    //==============================================================================
    /** The overlay line: "name avg (peak)" in milliseconds, or "name avg% (peak%)"
        of the budget once a budgeted measurement was taken; with interval
        tracking also ", freq = <starts per second>Hz".
    */
    juce::String getDescription() const;

    /** Forgets every measurement and the interval tracking flag. */
    void reset() noexcept;

    //==============================================================================
    double getLastElapsed() const noexcept { return m_lastElapsed; }
    double getAverageElapsed() const noexcept { return m_averageElapsed; }
    double getPeakElapsed() const noexcept { return m_peakElapsed; }
    double getAverageRatio() const noexcept { return m_averageRatio; }
    double getPeakRatio() const noexcept { return m_peakRatio; }
    double getAverageInterval() const noexcept { return m_averageInterval; }

    /** k of the running averages: average := k x average + (1 - k) x new value. */
    float getSmoothing() const noexcept { return m_smoothing; }

private:
    /** A value shared with readers on other threads, stored and loaded whole. */
    template <typename Type>
    class Shared
    {
    public:
        Shared (Type initial) noexcept : m_value (initial) {}
        operator Type() const noexcept { return m_value.load (std::memory_order_relaxed); }
        Shared& operator= (Type newValue) noexcept
        {
            m_value.store (newValue, std::memory_order_relaxed);
            return *this;
        }

    private:
        static_assert (std::atomic<Type>::is_always_lock_free, "measurements run on the audio thread");
        std::atomic<Type> m_value;
    };

    Shared<bool> m_enabled { false };
    Shared<bool> m_intervalTracked { false };
    const float m_smoothing = 0.99f;
    const juce::String m_name;
    const ZuClock& m_clock;

    // Written and read by the measuring thread only.
    double m_startTime = 0.0; // 0: no measurement running
    double m_lastStart = 0.0;
    double m_budget = 0.0; // 0: none

    // Read by the overlay.
    Shared<double> m_lastElapsed { 0.0 };
    Shared<double> m_averageElapsed { 0.0 };
    Shared<double> m_averageRatio { 0.0 };
    Shared<double> m_averageInterval { 0.0 };
    Shared<double> m_peakElapsed { 0.0 };
    Shared<double> m_peakRatio { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceProfilerItem)
};

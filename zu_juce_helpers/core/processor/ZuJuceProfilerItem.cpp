/*
 * Times one piece of work on its own thread. start records the clock time, and stop folds the
 * elapsed time into exponential averages, peaks and, when a budget was given, a share of that
 * budget. It also tracks the gap between successive starts. getDescription formats these values
 * for the overlay. The shared values are written through the atomic Shared wrapper, while the
 * start, last-start and budget fields stay private to the measuring thread.
 */
#include "core/processor/ZuJuceProfilerItem.h"

#include <cmath>

ZuJuceProfilerItem::ZuJuceProfilerItem (const juce::String& name, const ZuClock& clock)
    : m_name (name),
      m_clock (clock)
{
}

ZuJuceProfilerItem::~ZuJuceProfilerItem() = default;

void ZuJuceProfilerItem::start() noexcept
{
    // While the item is disabled, m_startTime stays 0, so the matching stop sees no running
    // measurement.
    if (m_enabled)
        m_startTime = m_clock.getMilliseconds();
}

void ZuJuceProfilerItem::start (double budgetMilliseconds) noexcept
{
    if (! m_enabled)
        return;

    // This is called only when enabled, so a rejected budget still leaves the measurement running,
    // just without a ratio.
    m_startTime = m_clock.getMilliseconds();

    // A block at sample rate 0 gives an infinite or NaN budget: no ratio then.
    if (budgetMilliseconds > 0.0 && std::isfinite (budgetMilliseconds))
        m_budget = budgetMilliseconds;
}

void ZuJuceProfilerItem::stop() noexcept
{
    // If stop is called twice, or called without a start, the 0.0 marker makes it return without
    // touching the statistics.
    if (! m_enabled || m_startTime == 0.0)
        return;

    const double k = m_smoothing;
    const double thisStart = m_startTime;
    const double elapsed = m_clock.getMilliseconds() - thisStart;

    m_lastElapsed = elapsed;
    // Example with k = 0.99: an average of 2.0 ms followed by a 4.0 ms measurement gives 0.99 *
    // 2.0 + 0.01 * 4.0 = 2.02 ms.
    m_averageElapsed = k * m_averageElapsed + (1.0 - k) * elapsed;
    m_peakElapsed = juce::jmax ((double) m_peakElapsed, elapsed);

    if (m_budget != 0.0)
    {
        // Example: 5 ms of work against a 10 ms block budget gives 0.5, shown as 50.00%.
        const double ratio = elapsed / m_budget;
        m_averageRatio = k * m_averageRatio + (1.0 - k) * ratio;
        m_peakRatio = juce::jmax ((double) m_peakRatio, ratio);
        // Clearing the budget here means that a later start() without a budget produces no ratio.
        m_budget = 0.0;
    }

    m_startTime = 0.0;

    // The first interval is the start time since the counter's origin; the
    // average forgets it within a few hundred measurements.
    m_averageInterval = (1.0 - k) * (thisStart - m_lastStart) + k * m_averageInterval;
    // The interval is measured from start to start, so the time the work itself takes does not
    // distort the frequency.
    m_lastStart = thisStart;
}

ZuJuceProfilerItem::ScopedMeasurement::ScopedMeasurement (ZuJuceProfilerItem& itemToMeasure) noexcept
    : m_item (itemToMeasure)
{
    m_item.start();
}

ZuJuceProfilerItem::ScopedMeasurement::ScopedMeasurement (ZuJuceProfilerItem& itemToMeasure, double budgetMilliseconds) noexcept
    : m_item (itemToMeasure)
{
    m_item.start (budgetMilliseconds);
}

ZuJuceProfilerItem::ScopedMeasurement::~ScopedMeasurement()
{
    m_item.stop();
}

juce::String ZuJuceProfilerItem::getDescription() const
{
    juce::String text (m_name);

    // A single budgeted measurement is enough to switch this line to percentages from then on;
    // only reset clears m_peakRatio.
    if (m_peakRatio != 0.0)
        text << " " << juce::String (m_averageRatio * 100.0, 2) << "% (" << juce::String (m_peakRatio * 100.0, 2) << "%)";
    else
        text << " " << juce::String ((double) m_averageElapsed, 2) << " (" << juce::String ((double) m_peakElapsed, 2) << ")";

    const double interval = m_averageInterval;

    if (m_intervalTracked && interval != 0.0)
        text << ", freq = " << juce::String (1000.0 / interval, 1) << "Hz";

    return text;
}

void ZuJuceProfilerItem::reset() noexcept
{
    m_startTime = 0.0;
    m_lastStart = 0.0;
    m_averageElapsed = 0.0;
    m_averageRatio = 0.0;
    m_averageInterval = 0.0;
    m_peakElapsed = 0.0;
    m_peakRatio = 0.0;
    m_budget = 0.0;
    m_intervalTracked = false;
}

#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/**
    How strongly a hovered part (a slider's thumb, a pad's handle) is
    highlighted: 1 while highlighted; once that ends it stays 1 for 50 ms,
    then falls linearly to 0 over 200 ms. Never highlighted: 0.

    Times are milliseconds of the toolkit's clock, passed in by the caller.

    Threads: setHighlighted on the message thread, getLevel on the render
    thread; the two fields are relaxed atomics.
*/
class ZuJuceHighlightLevel
{
public:
    static constexpr double holdMs = 50.0;
    static constexpr double fallMs = 200.0;

    void setHighlighted (bool highlighted, double nowMs) noexcept;
    bool isHighlighted() const noexcept { return m_highlighted.load (std::memory_order_relaxed); }

    float getLevel (double nowMs) const noexcept;

private:
    std::atomic<bool> m_highlighted { false };
    std::atomic<double> m_endMs { -1.0e12 }; // long ago: level 0
};

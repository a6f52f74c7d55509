#pragma once

#include "spectral/statistics/BlockStatisticObserver.h"

namespace zu::spectral
{

/** The cross power of two speakers per frame, Sxy, relative to a reference
    power: that of the loudest channel of the frame, or the reference of
    another observer of the same blocks (its powerSource), so that several
    observers share one normalisation. 0 for a reference at or below 1e-8.

    Threads: as BlockStatisticObserver; a power source is processed on the
    same thread, before this one. */
class CrossPowerObserver : public BlockStatisticObserver
{
public:
    using BlockStatisticObserver::BlockStatisticObserver;

    float computeStatistic (const juce::AudioBuffer<float>& frame) override;

    /** The observer whose reference to share (not owned; null for its own). */
    void setPowerSource (CrossPowerObserver* source) noexcept { m_powerSource = source; }

    float getReferencePower() const noexcept { return m_referencePower; }

private:
    float m_referencePower = 0.0f;
    CrossPowerObserver* m_powerSource = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossPowerObserver)
};

} // namespace zu::spectral

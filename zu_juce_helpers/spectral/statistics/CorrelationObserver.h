#pragma once

#include "spectral/statistics/BlockStatisticObserver.h"

namespace zu::spectral
{

/** The correlation coefficient of two speakers per frame: Sxy / sqrt (Sxx
    Syy), 0 for a frame whose channels are (nearly) silent.

    Threads: as BlockStatisticObserver. */
class CorrelationObserver : public BlockStatisticObserver
{
public:
    using BlockStatisticObserver::BlockStatisticObserver;

    float computeStatistic (const juce::AudioBuffer<float>& frame) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorrelationObserver)
};

} // namespace zu::spectral

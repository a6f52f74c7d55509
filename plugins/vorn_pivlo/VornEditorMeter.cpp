/*
 * Builds one channel bar: a vertical meter from -40 to 0 dB that keeps no peak marker and lets its
 * own hold fall, 40/3 ≈ 13.33 dB per second after a 2 s hold, so a 0 dB peak takes 3 s to reach
 * the floor.
 */
#include "VornEditorMeter.h"

std::unique_ptr<ZuJuceDynamicDisplayLevelMeter> makeVornEditorMeter (ZuJuceObserverLevelMeter* observer)
{
    auto meter = std::make_unique<ZuJuceDynamicDisplayLevelMeter> ("ZuJuceDynamicDisplayLevelMeter");
    meter->setObserver (observer);
    meter->setOrientation (ZuJuceDynamicDisplayLevelMeter::vertical);
    meter->setMaxDb (0.0f);
    meter->setMinDb (-40.0f);
    meter->setStepDb (20.0f);
    meter->setSegmentGap (1);
    meter->setShowHoldA (false);
    meter->setZoneColour (0, 0xff019a01);
    meter->setHoldBallistics (ZuJuceDynamicDisplayLevelMeter::holdA, 40.0f / 3.0f, 2.0f);

    // The bar holds and falls; the observer only reports each new peak.
    if (observer != nullptr)
        observer->setFallRateDbPerSecond (ZuJuceObserverLevelMeter::noFall);

    return meter;
}

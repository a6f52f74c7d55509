#include "core/observers/ZuJuceObserverLevelMeter.h"

#include <cmath>

#if JUCE_USE_SSE_INTRINSICS
#include <xmmintrin.h>
#endif

namespace
{
/** |x| of one channel. */
struct OneChannel
{
    const float* samples;

    float at (int i) const noexcept { return std::abs (samples[i]); }
#if JUCE_USE_SSE_INTRINSICS
    __m128 fourAt (int i) const noexcept
    {
        return _mm_andnot_ps (_mm_set1_ps (-0.0f), _mm_loadu_ps (samples + i));
    }
#endif
};

/** |(left + right) x 0.5| for mid, |(left - right) x 0.5| for side. */
template <bool isMid>
struct TwoChannels
{
    const float *left, *right;

    float at (int i) const noexcept { return std::abs ((isMid ? left[i] + right[i] : left[i] - right[i]) * 0.5f); }
#if JUCE_USE_SSE_INTRINSICS
    __m128 fourAt (int i) const noexcept
    {
        const auto l = _mm_loadu_ps (left + i), r = _mm_loadu_ps (right + i);
        const auto combined = _mm_mul_ps (isMid ? _mm_add_ps (l, r) : _mm_sub_ps (l, r), _mm_set1_ps (0.5f));
        return _mm_andnot_ps (_mm_set1_ps (-0.0f), combined);
    }
#endif
};

// The largest magnitude of a block, kept in eight running maxima of four
// samples each, so that no comparison waits for the one before it. The order
// does not change the largest value, and a NaN is skipped as by the
// per-sample comparison: it is never larger.
template <typename Magnitudes>
float largestMagnitude (const Magnitudes& magnitudes, int numSamples, float largest) noexcept
{
    int i = 0;

#if JUCE_USE_SSE_INTRINSICS
    constexpr int numRunning = 8, vectorLength = 4, stride = numRunning * vectorLength;

    if (numSamples >= vectorLength)
    {
        // _mm_max_ps (value, running) keeps the running maximum when the value is NaN.
        __m128 running[numRunning];
        for (auto& r : running)
            r = _mm_set1_ps (largest);

        for (; i + stride <= numSamples; i += stride)
            for (int k = 0; k < numRunning; ++k)
                running[k] = _mm_max_ps (magnitudes.fourAt (i + k * vectorLength), running[k]);

        for (; i + vectorLength <= numSamples; i += vectorLength)
            running[0] = _mm_max_ps (magnitudes.fourAt (i), running[0]);

        for (int k = 1; k < numRunning; ++k)
            running[0] = _mm_max_ps (running[k], running[0]);

        alignas (16) float four[vectorLength];
        _mm_store_ps (four, running[0]);
        for (const float value : four)
            largest = value > largest ? value : largest;
    }
#endif

    for (; i < numSamples; ++i)
    {
        const float value = magnitudes.at (i);
        largest = value > largest ? value : largest;
    }

    return largest;
}
} // namespace

ZuJuceObserverLevelMeter::ZuJuceObserverLevelMeter()
    : ZuJuceObserverTimeDomainLevelSingleChannel (defaultFallRateDbPerSecond)
{
}

ZuJuceObserverLevelMeter::~ZuJuceObserverLevelMeter() = default;

void ZuJuceObserverLevelMeter::reset()
{
    resetLevel();
}

void ZuJuceObserverLevelMeter::setFallTime (float seconds) noexcept
{
    // 1e6 s: a fall too slow to see, so none; 0 s: no limit on the fall.
    if (seconds == 1.0e6f)
        setFallRateDbPerSecond (0.0f);
    else if (seconds == 0.0f)
        setFallRateDbPerSecond (noFall);
    else
        setFallRateDbPerSecond (20.0f / seconds);
}

void ZuJuceObserverLevelMeter::resetFallRate() noexcept
{
    setFallRateDbPerSecond (defaultFallRateDbPerSecond);
    setFallDirection (1.0f);
}

void ZuJuceObserverLevelMeter::process (const juce::AudioBuffer<float>& buffer)
{
    const auto selector = getChannel();
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (selector == channelOff || numSamples <= 0)
        return;

    // Compared against the field itself, so the no-data mark left by a read
    // gives way to the first sample after it.
    const auto before = loadCurrentLinear();
    auto peak = before;

    if (selector == channelMid || selector == channelSide)
    {
        if (numChannels < 2)
            return;

        const auto* left = buffer.getReadPointer (0);
        const auto* right = buffer.getReadPointer (1);

        if (selector == channelMid)
            peak = largestMagnitude (TwoChannels<true> { left, right }, numSamples, peak);
        else
            peak = largestMagnitude (TwoChannels<false> { left, right }, numSamples, peak);
    }
    else if (selector == channelAll)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            peak = largestMagnitude (OneChannel { buffer.getReadPointer (channel) }, numSamples, peak);
    }
    else if (selector >= 0 && selector < numChannels)
    {
        peak = largestMagnitude (OneChannel { buffer.getReadPointer (selector) }, numSamples, peak);
    }
    else
    {
        return;
    }

    if (peak > before)
        storeCurrentLinear (peak);
}

#pragma once

#include "dsp/FftPlanPool.h"

#include <cmath>
#include <cstring>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

namespace zu::test
{

template <typename F, int... L>
void forEachFftSize (F&& f, std::integer_sequence<int, L...>)
{
    (f (std::integral_constant<int, L>()), ...);
}

/** Calls f (std::integral_constant<int, L>()) for L = 8 ... 17. */
template <typename F>
void forEachFftSize (F&& f)
{
    forEachFftSize (f, std::integer_sequence<int, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17>());
}

inline double relativeRms (const std::vector<double>& actual, const std::vector<long double>& expected)
{
    long double error = 0, energy = 0;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        error += ((long double) actual[i] - expected[i]) * ((long double) actual[i] - expected[i]);
        energy += expected[i] * expected[i];
    }
    return (double) std::sqrt (error / energy);
}

inline double relativeRms (const std::vector<double>& actual, const std::vector<double>& expected)
{
    return relativeRms (actual, std::vector<long double> (expected.begin(), expected.end()));
}

/** Bound on the relative rms error of inverse (forward (x)) / N: the sizes
    above 4096 turn their twiddles with oscillators, whose rotations drift,
    and the inverse turns by the same drifted rotations again. */
inline double roundTripTolerance (int numPoints) { return numPoints <= 4096 ? 1e-13 : 1e-11; }

/** Uniform noise in [-1, 1), the same for the same seed. */
inline std::vector<double> randomSignal (int numPoints, unsigned seed)
{
    std::mt19937_64 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> signal ((size_t) numPoints);
    for (auto& x : signal)
        x = uniform (random);
    return signal;
}

/** Equal bit for bit (tells +0 from -0, compares NaNs by their bits). */
inline bool sameBits (const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (double)) == 0;
}

/** A double-precision plan of size L held for the length of a test. */
template <int L>
class HeldPlan
{
public:
    HeldPlan() : m_slot (FftPlanPool::acquire (L)) {}
    ~HeldPlan() { FftPlanPool::release (L, m_slot); }

    FftPlan<double, L>& operator*() { return FftPlanPool::doublePlan<L> (m_slot); }
    FftPlan<double, L>* operator->() { return &FftPlanPool::doublePlan<L> (m_slot); }

    HeldPlan (const HeldPlan&) = delete;
    HeldPlan& operator= (const HeldPlan&) = delete;

private:
    int m_slot;
};

} // namespace zu::test

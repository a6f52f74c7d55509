#pragma once

#include "AAX_ITaperDelegate.h"

#include <cstdint>

/** A straight line from minimum (normalized 0) to maximum (normalized 1); a
    reversed range is allowed. Real values are not rounded (RealPrecision 0,
    the only precision the plug-ins use).

    Threads: a plain value; const operations from any thread.
*/
template <typename T, int32_t RealPrecision>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
    static_assert (RealPrecision == 0, "rounded tapers are not needed");

public:
    AAX_CLinearTaperDelegate (T minimum, T maximum)
        : m_minimum (minimum),
          m_maximum (maximum)
    {
    }

    AAX_ITaperDelegate<T>* Clone() const override { return new AAX_CLinearTaperDelegate (*this); }
    T GetMaximumValue() const override { return m_maximum; }
    T GetMinimumValue() const override { return m_minimum; }

    /** Limits to the range; a value that is not a number passes unchanged. */
    T ConstrainRealValue (T value) const override
    {
        if (m_minimum == m_maximum)
            return m_minimum;

        const T low = m_minimum < m_maximum ? m_minimum : m_maximum;
        const T high = m_minimum < m_maximum ? m_maximum : m_minimum;
        if (value > high)
            return high;
        if (value < low)
            return low;
        return value;
    }

    T NormalizedToReal (double normalizedValue) const override
    {
        const double real = ((double) m_maximum - (double) m_minimum) * normalizedValue + (double) m_minimum;
        return ConstrainRealValue ((T) real);
    }

    /** 0.5 for every value when the range is empty. */
    double RealToNormalized (T realValue) const override
    {
        realValue = ConstrainRealValue (realValue);
        if (m_minimum == m_maximum)
            return 0.5;
        return ((double) realValue - (double) m_minimum) / ((double) m_maximum - (double) m_minimum);
    }

private:
    T m_minimum;
    T m_maximum;
};

#pragma once

#include "AAX_ITaperDelegate.h"

/** Off and on: any positive normalized value is true; true is 1.0, false 0.0.

    Threads: a plain value; const operations from any thread.
*/
template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_ITaperDelegate<T>* Clone() const override { return new AAX_CBinaryTaperDelegate (*this); }
    T GetMaximumValue() const override { return true; }
    T GetMinimumValue() const override { return false; }
    T ConstrainRealValue (T value) const override { return value; }
    T NormalizedToReal (double normalizedValue) const override { return normalizedValue > 0.0; }
    double RealToNormalized (T realValue) const override { return realValue ? 1.0 : 0.0; }
};

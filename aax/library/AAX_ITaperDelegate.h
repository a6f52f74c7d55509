#pragma once

#include "AAX_ITaperDelegateBase.h"

/** Maps a parameter's real value of type T to the normalized 0..1 that the
    host automates, and back.

    Threads: a plain value; const operations from any thread.
*/
template <typename T>
class AAX_ITaperDelegate : public AAX_ITaperDelegateBase
{
public:
    /** A new copy; the caller owns it. */
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T GetMinimumValue() const = 0;
    virtual T ConstrainRealValue (T value) const = 0;
    virtual T NormalizedToReal (double normalizedValue) const = 0;
    virtual double RealToNormalized (T realValue) const = 0;
};

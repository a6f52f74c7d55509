#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** A snapshot of one parameter's value under its identifier. Each getter
    answers only for the value's own type: false, with nothing written, for
    any other.

    Threads: a plain value; one thread at a time.
*/
class AAX_IParameterValue
{
public:
    virtual ~AAX_IParameterValue() = default;

    /** A new copy; the caller owns it. */
    virtual AAX_IParameterValue* Clone() const = 0;
    virtual const char* Identifier() const = 0;
    virtual bool GetValueAsBool (bool* value) const = 0;
    virtual bool GetValueAsInt32 (int32_t* value) const = 0;
    virtual bool GetValueAsFloat (float* value) const = 0;
    virtual bool GetValueAsDouble (double* value) const = 0;
    virtual bool GetValueAsString (AAX_IString* value) const = 0;
};

#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegateBase.h"

/** Turns a parameter's real value of type T into text and back.

    Threads: a plain value; const operations from any thread.
*/
template <typename T>
class AAX_IDisplayDelegate : public AAX_IDisplayDelegateBase
{
public:
    /** A new copy; the caller owns it. */
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    /** The text of value, at most maxLength characters where the delegate
        can shorten it. */
    virtual bool ValueToStringOfLength (T value, int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool ValueToString (T value, AAX_CString* text) const = 0;
    /** @returns false when the text holds no value. */
    virtual bool StringToValue (const AAX_CString& text, T* value) const = 0;
};

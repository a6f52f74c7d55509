#pragma once

#include "AAX_IDisplayDelegate.h"

#include <cstdint>

/** A number in fixed notation with Precision decimals, rounded as printf's
    "%.3f" does (0.0625 gives 0.062), in the classic locale: "0.500" under
    any process locale. Cut to a maximum length, a text never ends in its
    decimal point. SpaceAfter must be 0, the only form the plug-ins use.

    Threads: a plain value; const operations from any thread.
*/
template <typename T, uint32_t Precision, uint32_t SpaceAfter>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
    static_assert (Precision == 3, "the plug-ins show three decimals; AAX_CString::AppendNumber knows no other");
    static_assert (SpaceAfter == 0, "spaced number texts are not needed");

public:
    AAX_IDisplayDelegate<T>* Clone() const override { return new AAX_CNumberDisplayDelegate (*this); }

    bool ValueToString (T value, AAX_CString* text) const override
    {
        if (text == nullptr)
            return false;
        text->Set ("");
        text->AppendNumber ((double) value);
        return true;
    }

    bool ValueToStringOfLength (T value, int32_t maxLength, AAX_CString* text) const override
    {
        if (! ValueToString (value, text))
            return false;

        const uint32_t length = maxLength > 0 ? (uint32_t) maxLength : 0;
        if (text->Length() > length)
            text->Erase (length, text->Length() - length);

        // "12." reads worse than "12".
        if (length > 0 && text->Length() == length && text->Get()[length - 1] == '.')
            text->Erase (length - 1, 1);
        return true;
    }

    bool StringToValue (const AAX_CString& text, T* value) const override
    {
        double number = 0.0;
        const bool ok = text.ToDouble (&number);
        if (value != nullptr)
            *value = ok ? (T) number : T();
        return ok;
    }
};

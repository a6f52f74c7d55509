/*
 * Holds one parameter's value with its own fixed copy of the identifier, so the value can be
 * cloned and kept apart from its parameter. Typed reads succeed only for the exact stored type: a
 * bool value answers GetValueAsBool, a float value answers GetValueAsFloat, and every other getter
 * returns false.
 */
#pragma once

#include "AAX_CHostTrace.h"
#include "AAX_IParameterValue.h"

#include <cstring>
#include <type_traits>

/** A parameter's identifier (at most 31 bytes; a longer one is cut, with an
    assertion to the host) and its value of type T (bool or float).

    Threads: a plain value; one thread at a time.
*/
template <typename T>
class AAX_CParameterValue : public AAX_IParameterValue
{
    // Limits T to the two types whose getters the write helper can satisfy.
    static_assert (std::is_same_v<T, bool> || std::is_same_v<T, float>, "parameters hold bool or float values");

public:
    static constexpr std::size_t maxIdentifierSize = 32;

    AAX_CParameterValue (const char* identifier, T value)
        : m_value (value)
    {
        // A null identifier is treated as the empty one.
        const std::size_t length = identifier != nullptr ? std::strlen (identifier) : 0;
        if (length >= maxIdentifierSize)
            AAX_CHostTrace::ReportAssertion ("AAX_CParameter", 194, "len < eParemeterDefaultMaxIdentifierSize");

        // Keeps at most 31 bytes so the terminator always fits; a 40-byte ID keeps its first 31
        // bytes.
        const std::size_t kept = length < maxIdentifierSize ? length : maxIdentifierSize - 1;
        // Skips the copy for zero bytes, so a null identifier is never read.
        if (kept > 0)
            std::memcpy (m_identifier, identifier, kept);
        m_identifier[kept] = '\0';
    }

    //==============================================================================
    AAX_IParameterValue* Clone() const override { return new AAX_CParameterValue (*this); }
    const char* Identifier() const override { return m_identifier; }

    bool GetValueAsBool (bool* value) const override { return write (value); }
    bool GetValueAsInt32 (int32_t*) const override { return false; }
    bool GetValueAsFloat (float* value) const override { return write (value); }
    bool GetValueAsDouble (double*) const override { return false; }
    bool GetValueAsString (AAX_IString*) const override { return false; }

    //==============================================================================
    T Get() const noexcept { return m_value; }
    void Set (T value) noexcept { m_value = value; }

private:
    template <typename Out>
    bool write (Out* out) const
    {
        // Decided at compile time: asking for another type, such as a float from a bool value,
        // returns false and leaves out untouched.
        if constexpr (std::is_same_v<Out, T>)
        {
            if (out == nullptr)
                return false;
            *out = m_value;
            return true;
        }
        else
        {
            return false;
        }
    }

    // Zero-filled, so the bytes after the terminator are defined and a clone copies them
    // unchanged.
    char m_identifier[maxIdentifierSize] {};
    T m_value;
};

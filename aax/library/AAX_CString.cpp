/*
 * Implements the host-facing string over a std::string, turning null input into empty text and
 * converting numbers through string streams in the classic locale.
 */
#include "AAX_CString.h"

#include <locale>
#include <sstream>

AAX_CString::AAX_CString (const char* text)
    : m_text (text != nullptr ? text : "")
{
}

// Goes through the char* constructor, so a null from Get() gives empty text.
AAX_CString::AAX_CString (const AAX_IString& other)
    : AAX_CString (other.Get())
{
}

uint32_t AAX_CString::Length() const { return (uint32_t) m_text.size(); }

uint32_t AAX_CString::MaxLength() const { return 0xFFFFFFFEu; }

const char* AAX_CString::Get() const { return m_text.c_str(); }

void AAX_CString::Set (const char* text) { m_text = text != nullptr ? text : ""; }

AAX_IString& AAX_CString::operator= (const char* text)
{
    Set (text);
    return *this;
}

AAX_IString& AAX_CString::operator= (const AAX_IString& other)
{
    // Skipped on self-assignment, where Set would assign the text from its own buffer.
    if (&other != this)
        Set (other.Get());
    return *this;
}

AAX_CString& AAX_CString::operator= (const AAX_CString& other)
{
    if (&other != this)
        m_text = other.m_text;
    return *this;
}

AAX_CString& AAX_CString::operator= (AAX_CString&& other) noexcept
{
    // A swap, so other ends up with this string's former text rather than empty.
    m_text.swap (other.m_text);
    return *this;
}

AAX_CString& AAX_CString::Erase (uint32_t position, uint32_t count)
{
    // A position at or past the end leaves the text as is; erase clips count to the end, so
    // "abcdef" with Erase (4, 10) becomes "abcd".
    if (position < m_text.size())
        m_text.erase (position, count);
    return *this;
}

void AAX_CString::AppendNumber (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    // Fixed notation with precision 3 writes 0.5 as "0.500" and 1.23456 as "1.235".
    stream.setf (std::ios::fixed, std::ios::floatfield);
    stream.precision (3);
    stream << value;
    m_text += stream.str();
}

bool AAX_CString::ToDouble (double* value) const
{
    std::istringstream stream (m_text);
    stream.imbue (std::locale::classic());
    double number = 0.0;
    stream >> number;

    // Only a failed extraction counts: "0.5 dB" still reads 0.5, and "0.5" alone sets only eof,
    // not fail.
    const bool ok = ! stream.fail() && ! stream.bad();
    if (value != nullptr)
        *value = ok ? number : 0.0;
    return ok;
}

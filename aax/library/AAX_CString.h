#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <string>

/** The AAX library's string: the text of parameter IDs, names and value
    texts, and the concrete AAX_IString that crosses to the host. Holds bytes
    as given (UTF-8 or ASCII); copies are deep.

    Numbers convert in the classic locale whatever the process locale is, so
    a host running under a comma-decimal locale still reads "0.500".

    Threads: a plain value; one thread at a time per string.
*/
class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    /** A copy of the text; null gives the empty text. */
    AAX_CString (const char* text);
    AAX_CString (const AAX_CString& other) = default;
    AAX_CString (AAX_CString&& other) noexcept = default;
    /** A copy of whatever other's Get() returns. */
    explicit AAX_CString (const AAX_IString& other);
    ~AAX_CString() override = default;

    //==============================================================================
    uint32_t Length() const override;
    /** 0xFFFFFFFE, not 0xFFFFFFFF. */
    uint32_t MaxLength() const override;
    /** NUL-terminated; valid until the string next changes. */
    const char* Get() const override;
    void Set (const char* text) override;
    AAX_IString& operator= (const char* text) override;
    AAX_IString& operator= (const AAX_IString& other) override;

    AAX_CString& operator= (const AAX_CString& other);
    /** Exchanges the two texts: other ends up with this string's former text. */
    AAX_CString& operator= (AAX_CString&& other) noexcept;

    //==============================================================================
    /** Removes count bytes from position on (fewer when the text ends first). */
    AAX_CString& Erase (uint32_t position, uint32_t count);

    /** Appends the value in fixed notation with three decimals, e.g. -0.500. */
    void AppendNumber (double value);

    /** Reads a number from the start of the text (leading blanks skipped,
        anything after the number ignored).
        @returns false, with 0.0 written, when no number starts the text. */
    bool ToDouble (double* value) const;

    const std::string& StdString() const noexcept { return m_text; }

    bool operator== (const AAX_CString& other) const noexcept { return m_text == other.m_text; }
    bool operator!= (const AAX_CString& other) const noexcept { return m_text != other.m_text; }

private:
    std::string m_text;
};

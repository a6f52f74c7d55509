/*
 * Tests the string class: null gives empty text, copies are deep, move assignment swaps, and Erase
 * stops at the end. Numbers are written with three decimals and a point, and read back the same
 * way, whatever locale the process has. ScopedCommaLocale sets a comma-decimal locale for the C++
 * library and, where one is installed, for the C library. It restores both when it goes out of
 * scope.
 */
#include "AAX_CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace
{
/** A C++ locale that writes and reads numbers with a decimal comma and
    groups thousands with dots, as many process locales do. */
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups digits in threes, so with the dot above the locale would write 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

/** Makes the comma the global C++ locale (and the C locale's, where one is installed) for a scope. */
class ScopedCommaLocale
{
public:
    // Uses the classic locale with only numpunct replaced; std::locale takes over the new facet.
    // std::locale::global returns the previous global locale, which is kept for the destructor.
    ScopedCommaLocale()
        : m_previous (std::locale::global (std::locale (std::locale::classic(), new CommaDecimal())))
    {
        const char* current = std::setlocale (LC_NUMERIC, nullptr);
        // A later setlocale call may overwrite the returned string, so it is copied before the
        // loop below changes the locale.
        m_previousC = current != nullptr ? current : "C";
        // Tries the names in turn and stops at the first one installed; if none is installed, the
        // C locale stays as it was.
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8" })
            if (std::setlocale (LC_NUMERIC, name) != nullptr)
                break;
    }

    ~ScopedCommaLocale()
    {
        std::locale::global (m_previous);
        // Restores in reverse: first the C++ global locale, then the C numeric locale.
        std::setlocale (LC_NUMERIC, m_previousC.c_str());
    }

private:
    std::locale m_previous;
    std::string m_previousC;
};
} // namespace

TEST (AAX_CStringTest, HoldsTextAndCopiesDeeply)
{
    const AAX_CString fromNull (nullptr);
    EXPECT_EQ (fromNull.Length(), 0u);
    EXPECT_STREQ (fromNull.Get(), "");
    // 4294967294 is 2^32 − 2.
    EXPECT_EQ (fromNull.MaxLength(), 4294967294u);

    AAX_CString original ("Gain");
    AAX_CString copy (original);
    original.Set ("Trim");
    // Changing the original leaves the copy's text as it was.
    EXPECT_STREQ (copy.Get(), "Gain");

    const AAX_IString& asInterface = original;
    AAX_CString fromInterface (asInterface);
    EXPECT_STREQ (fromInterface.Get(), "Trim");

    AAX_IString& target = copy;
    target = "Level";
    EXPECT_STREQ (copy.Get(), "Level");
    target = asInterface;
    // Both assignments through the interface reference reach the copy.
    EXPECT_STREQ (copy.Get(), "Trim");

    const AAX_CString& same = copy;
    // Self-assignment keeps the text.
    copy = same;
    EXPECT_STREQ (copy.Get(), "Trim");
}

TEST (AAX_CStringTest, MoveAssignmentExchangesTheTexts)
{
    AAX_CString target ("y");
    AAX_CString source ("x");
    target = std::move (source);
    EXPECT_STREQ (target.Get(), "x");
    EXPECT_STREQ (source.Get(), "y"); // NOLINT: the exchange is the point
}

TEST (AAX_CStringTest, EraseStopsAtTheEnd)
{
    struct Case
    {
        uint32_t position;
        uint32_t count;
        const char* expected;
    };
    // A position at or past the end, such as 6 or 9, leaves the text unchanged. A count running
    // past the end stops there, so 2 + 10 leaves "ab", and position 0 with the largest count
    // empties the text.
    for (const auto& c : { Case { 2, 3, "abf" }, Case { 2, 10, "ab" }, Case { 0, 0, "abcdef" }, Case { 6, 1, "abcdef" }, Case { 9, 1, "abcdef" }, Case { 0, 0xFFFFFFFFu, "" } })
    {
        AAX_CString text ("abcdef");
        EXPECT_STREQ (text.Erase (c.position, c.count).Get(), c.expected) << c.position << "+" << c.count;
    }
}

TEST (AAX_CStringTest, NumbersInAnyProcessLocale)
{
    const ScopedCommaLocale commaLocale;

    struct Case
    {
        double value;
        const char* expected;
    };
    // Numbers come out with three decimals, a point and no grouping, even under the comma locale.
    // 0.0004 rounds to "0.000", and 1e20 is written in full.
    for (const auto& c : { Case { 1.0, "1.000" }, Case { -0.5, "-0.500" }, Case { 1234.56789, "1234.568" }, Case { 0.0004, "0.000" }, Case { 0.0625, "0.062" }, Case { 1e20, "100000000000000000000.000" } })
    {
        AAX_CString text;
        text.AppendNumber (c.value);
        EXPECT_STREQ (text.Get(), c.expected) << c.value;
    }

    AAX_CString prefixed ("v=");
    // AppendNumber adds its digits after the existing text.
    prefixed.AppendNumber (0.1);
    EXPECT_STREQ (prefixed.Get(), "v=0.100");

    struct Read
    {
        const char* text;
        bool ok;
        double value;
    };
    for (const auto& r : { Read { "2.5", true, 2.5 }, Read { "  -3e2dB", true, -300.0 }, Read { "1,5", true, 1.0 }, Read { "abc", false, 0.0 }, Read { "", false, 0.0 }, Read { "1.000.000", true, 1.0 } })
    {
        double value = 99.0;
        EXPECT_EQ (AAX_CString (r.text).ToDouble (&value), r.ok) << r.text;
        EXPECT_EQ (value, r.value) << r.text;
    }
}

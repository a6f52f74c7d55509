/*
 * Tests AAX_CNumberDisplayDelegate with three decimals. Values are written with exactly three
 * decimals and then cut to the requested length. A trailing point is dropped, and a length of zero
 * or less gives an empty string. The decimal point stays '.' even under a comma-using global
 * locale. StringToValue reads a number at the start of the text, and on failure it reports false
 * and sets the value to 0.
 */
#include "AAX_CNumberDisplayDelegate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace
{
using Display = AAX_CNumberDisplayDelegate<float, 3, 0>;

struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST (AAX_CNumberDisplayDelegateTest, ThreeDecimalsCutToTheLength)
{
    struct Case
    {
        float value;
        int32_t length;
        const char* expected;
    };
    // For 12.345 in length 3, the text is "12.345" cut to "12.", then the bare point is dropped,
    // giving "12".
    const Case cases[] {
        { 0.5f, 100, "0.500" },
        { 0.5f, 5, "0.500" },
        { 0.5f, 4, "0.50" },
        { 0.5f, 2, "0" }, // "0." loses its point
        { 0.5f, 1, "0" },
        { 0.5f, 0, "" },
        { 0.5f, -3, "" },
        { 12.345f, 3, "12" },
        { -0.25f, 100, "-0.250" },
        { 0.0625f, 100, "0.062" }, // printf's tie: the exact binary value rounds to even
        { 0.1875f, 100, "0.188" },
        { 1e6f, 100, "1000000.000" },
    };

    // The process locale never reaches the text.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal()));
    const Display display;
    for (const auto& c : cases)
    {
        // Starting from "old" shows that lengths of 0 or less replace the text with an empty
        // string rather than leaving it.
        AAX_CString text ("old");
        EXPECT_TRUE (display.ValueToStringOfLength (c.value, c.length, &text));
        EXPECT_STREQ (text.Get(), c.expected) << c.value << " in " << c.length;
    }
    std::locale::global (previous);
}

TEST (AAX_CNumberDisplayDelegateTest, ReadsTheNumberAtTheStart)
{
    struct Case
    {
        const char* text;
        bool ok;
        float value;
    };
    const Display display;
    // Leading spaces, a sign and an exponent are accepted and trailing units ignored; text
    // starting with letters, or empty text, fails.
    for (const auto& c : { Case { "0.75", true, 0.75f }, Case { "  -1.5e1 dB", true, -15.0f }, Case { "+2", true, 2.0f }, Case { "dB 3", false, 0.0f }, Case { "", false, 0.0f } })
    {
        // The 99 sentinel shows that a failed parse still overwrites the value with 0.
        float value = 99.0f;
        EXPECT_EQ (display.StringToValue (c.text, &value), c.ok) << c.text;
        EXPECT_EQ (value, c.value) << c.text;
    }
}

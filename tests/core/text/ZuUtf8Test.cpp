/*
 * Checks the strict UTF-8 check, the conversion of untrusted bytes to a JUCE String, and the
 * untrusted XML parser. One shared table of named byte sequences holds both well-formed and
 * malformed text. The first test compares each entry's expected strictness with isStrictUtf8. The
 * second test checks that the conversion keeps good text, ends at a zero byte or at the given
 * size, and marks bad bytes. It then runs every table entry through the conversion and requires
 * that JUCE's check and the strict check both accept the result. The last test parses an attribute
 * with and without overlong bytes.
 */
#include <core/text/ZuSafeXml.h>
#include <core/text/ZuUtf8.h>

#include <gtest/gtest.h>

namespace
{
struct Case
{
    // Shown through SCOPED_TRACE, so a failing entry is named in the report.
    const char* name;
    std::string bytes;
    // What isStrictUtf8 must return for these bytes; every malformed kind in the table expects
    // false.
    bool strict;
};

// The zero-byte entry is built with an explicit length of 3. A plain literal would end at the
// zero, and the entry would never reach the check.
const Case cases[] = {
    { "ASCII", "Drums", true },
    { "two bytes", "Caf\xc3\xa9", true },
    { "three bytes", "\xe2\x82\xac", true },
    { "four bytes", "\xf0\x9f\x8e\xb5", true },
    { "largest code point", "\xf4\x8f\xbf\xbf", true },
    { "overlong F (C1 86)", "\xc1\x86", false },
    { "overlong zero (C0 80)", "a\xc0\x80z", false },
    { "overlong in three bytes", "\xe0\x80\xaf", false },
    { "overlong in four bytes", "\xf0\x80\x80\xaf", false },
    { "surrogate", "\xed\xa0\x80", false },
    { "beyond U+10FFFF", "\xf4\x90\x80\x80", false },
    { "lead byte F5", "\xf5\x80\x80\x80", false },
    { "lone continuation", "\x80", false },
    { "cut short", "ab\xe2\x82", false },
    { "zero byte", std::string ("a\0b", 3), false },
};
} // namespace

TEST (ZuUtf8Test, OnlyWellFormedTextIsStrict)
{
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The size is passed explicitly, so an embedded zero byte or a cut-off sequence is inside
        // the range being checked.
        EXPECT_EQ (zu::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.strict);
    }
}

TEST (ZuUtf8Test, UntrustedTextKeepsWhatIsWellFormedAndMarksTheRest)
{
    EXPECT_EQ (zu::stringFromUntrustedUtf8 ("Caf\xc3\xa9", 5), juce::String::fromUTF8 ("Caf\xc3\xa9"));
    // Two bad bytes give two replacement characters, one for each byte, so the result has a
    // replacement character pair between "a" and "z".
    EXPECT_EQ (zu::stringFromUntrustedUtf8 ("a\xc1\x86z", 4), juce::String::fromUTF8 ("a\xef\xbf\xbd\xef\xbf\xbdz")) << "each bad byte becomes U+FFFD";
    // The size of 9 covers the zero byte and "rest", yet only the four bytes before the zero are
    // kept.
    EXPECT_EQ (zu::stringFromUntrustedUtf8 ("name\0rest", 9), "name") << "the text ends at its zero byte";
    EXPECT_EQ (zu::stringFromUntrustedUtf8 ("abc\xe2\x82", 5), juce::String::fromUTF8 ("abc\xef\xbf\xbd\xef\xbf\xbd"));
    EXPECT_EQ (zu::stringFromUntrustedUtf8 ("abcdef", 3), "abc") << "never past the given size";
    // A null pointer with a nonzero size gives an empty String rather than a read.
    EXPECT_EQ (zu::stringFromUntrustedUtf8 (nullptr, 10), "");

    // A String made from any of them survives copying into JUCE's own forms.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = zu::stringFromUntrustedUtf8 (c.bytes.data(), c.bytes.size());
        // The int cast fits JUCE's signature. Both checks must pass even for the malformed
        // entries, because every bad byte has been replaced.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
        EXPECT_TRUE (zu::isStrictUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
}

TEST (ZuUtf8Test, XmlWithOverlongFormsIsRefused)
{
    // JUCE's String would write past its buffer copying this text.
    const std::string text = "<r a=\"x\xc4\x9e\xc1\x86y\"/>";
    // A null result means the parser refused the whole document.
    EXPECT_EQ (parseUntrustedXml (text.data(), text.size(), 1000), nullptr);

    const std::string fine = "<r a=\"x\xc4\x9ey\"/>";
    // The same attribute without the overlong pair parses, so the refusal comes from that pair
    // alone.
    EXPECT_NE (parseUntrustedXml (fine.data(), fine.size(), 1000), nullptr);
}

/*
 * Checks and decodes UTF-8 under strict rules that both public functions share through
 * sequenceLength. It accepts only shortest-form sequences of one to four bytes for values up to
 * U+10FFFF, outside the surrogate range. isStrictUtf8 fails on any malformed sequence or a zero
 * code point. stringFromUntrustedUtf8 never fails: it stops at a zero byte and turns each bad byte
 * into U+FFFD.
 */
#include "core/text/ZuUtf8.h"

namespace zu
{
namespace
{
/** The length of the well-formed sequence at data (1 to 4), or 0. */
int sequenceLength (const unsigned char* data, size_t available, juce::juce_wchar& decoded) noexcept
{
    const unsigned char first = data[0];
    if (first < 0x80)
    {
        decoded = first;
        return 1;
    }

    int length = 0;
    juce::juce_wchar minimum = 0;
    // These ranges already exclude the leads C0, C1 and F5 to FF. Overlong E0 and F0 forms, such
    // as E0 80 80, which decodes to 0 (below 0x800), are caught by the minimum check below.
    if (first >= 0xC2 && first <= 0xDF)
        length = 2, minimum = 0x80, decoded = first & 0x1F;
    else if (first >= 0xE0 && first <= 0xEF)
        length = 3, minimum = 0x800, decoded = first & 0x0F;
    else if (first >= 0xF0 && first <= 0xF4)
        length = 4, minimum = 0x10000, decoded = first & 0x07;
    else
        return 0; // a continuation byte, an overlong lead (C0, C1) or beyond U+10FFFF

    // A sequence cut off by the end of the buffer is refused before its continuation bytes are
    // read, so nothing past available is touched.
    if ((size_t) length > available)
        return 0;

    for (int i = 1; i < length; ++i)
    {
        if ((data[i] & 0xC0) != 0x80)
            return 0;
        decoded = (decoded << 6) | (data[i] & 0x3F);
    }

    if (decoded < minimum || decoded > 0x10FFFF || (decoded >= 0xD800 && decoded <= 0xDFFF))
        return 0;

    return length;
}
} // namespace

bool isStrictUtf8 (const char* data, size_t numBytes) noexcept
{
    if (data == nullptr)
        return numBytes == 0;

    auto* bytes = reinterpret_cast<const unsigned char*> (data);
    for (size_t i = 0; i < numBytes;)
    {
        juce::juce_wchar c = 0;
        const int length = sequenceLength (bytes + i, numBytes - i, c);
        // The c == 0 check refuses an embedded zero byte, since 00 is otherwise a valid one-byte
        // sequence.
        if (length == 0 || c == 0)
            return false;
        i += (size_t) length;
    }
    return true;
}

juce::String stringFromUntrustedUtf8 (const char* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    auto* bytes = reinterpret_cast<const unsigned char*> (data);
    juce::String result;
    result.preallocateBytes (numBytes);

    for (size_t i = 0; i < numBytes && bytes[i] != 0;)
    {
        juce::juce_wchar c = 0;
        const int length = sequenceLength (bytes + i, numBytes - i, c);
        if (length == 0)
        {
            result += juce::String::charToString ((juce::juce_wchar) 0xFFFD);
            // Only one byte is skipped so decoding can pick up again. For example, C3 28 gives
            // U+FFFD and then "(".
            ++i;
            continue;
        }

        result += juce::String::charToString (c);
        i += (size_t) length;
    }

    return result;
}

} // namespace zu

#pragma once

#include <juce_core/juce_core.h>

/** UTF-8 from outside (files, other libraries, shared records).

    JUCE trusts UTF-8: a String made from text with an overlong sequence
    (0xC1 0x86 for "F") sizes its buffer for the decoded characters but copies
    the raw bytes, and writes past its end. Outside text goes through these
    instead.

    Threads: any thread; no state (stringFromUntrustedUtf8 allocates the
    String it returns, so it is not for the audio thread).
*/
namespace zu
{

/** True when the bytes are well-formed UTF-8 without a zero byte: no overlong
    forms, no surrogates, nothing above U+10FFFF, no cut-off sequence. */
bool isStrictUtf8 (const char* data, size_t numBytes) noexcept;

/** The text up to its first zero byte or numBytes, whichever comes first, with
    each byte that does not start a well-formed sequence read as U+FFFD. */
juce::String stringFromUntrustedUtf8 (const char* data, size_t numBytes);

} // namespace zu

#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** JUCE's XML parser trusts its input: on some malformed text it reads past
    the end of the text (an unfinished "&#x41" at the end, entity names that
    it parses as markup), loops for ever (a processing instruction followed by
    text inside an element), expands a DTD's entities without bounds (and reads
    files they name), and recurses once per nested element. Everything read
    from outside goes through parseUntrustedXml instead, which refuses those
    documents before JUCE sees them. Documents that JUCE's own writer produces
    are never refused, unless they exceed the limits below.

    Threads: any thread but the audio thread (parsing allocates); no state.
*/

/** At most this many elements: the parser, and XmlElement's copy, writer and
    destructor, recurse once per nesting level (a few hundred bytes of stack a
    level, kilobytes under the address sanitizer). Each element starts with a
    '<' that is not "</", so counting those bounds the depth on any stack. */
constexpr int zuMaxXmlElements = 512;

/** Parses untrusted XML text. Refuses (returning null) more than maxBytes,
    text that is not UTF-8 or holds zero bytes, references other than the five
    predefined entities and complete numeric ones ("&#" and 1 to 12 digits or
    "&#x" and 1 to 8 hex digits, then ';'), processing instructions after a
    leading XML declaration, a DTD, and more than zuMaxXmlElements elements.
    A UTF-8 byte-order mark is skipped. Logs nothing; when problem is given, a
    refusal says there why ("holds a zero byte", "does not parse (...)"), in
    words that follow "the text". Any thread. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes, size_t maxBytes, juce::String* problem = nullptr);

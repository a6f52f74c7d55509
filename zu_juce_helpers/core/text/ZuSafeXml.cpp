#include "core/text/ZuSafeXml.h"

#include "core/text/ZuUtf8.h"

#include <cstring>

namespace
{
/** True when every '&' starts a reference JUCE's parser handles safely: one
    of the five predefined entities, "&#" and 1 to 12 digits, or "&#x" and 1
    to 8 hex digits, each ended by ';'. JUCE steps past whatever ends a numeric
    reference (the end of the text included), and parses any other entity
    name that starts with '<' as markup of its own, where those limits no
    longer hold. JUCE's writer never produces anything else. */
bool hasOnlySafeReferences (const char* text, size_t numBytes)
{
    const auto startsWith = [text, numBytes] (size_t at, const char* word) {
        const auto length = std::strlen (word);
        return at + length <= numBytes && std::memcmp (text + at, word, length) == 0;
    };

    for (size_t i = 0; i < numBytes; ++i)
    {
        if (text[i] != '&')
            continue;

        if (startsWith (i + 1, "amp;") || startsWith (i + 1, "lt;") || startsWith (i + 1, "gt;")
            || startsWith (i + 1, "quot;") || startsWith (i + 1, "apos;"))
            continue;

        if (! startsWith (i + 1, "#"))
            return false;

        size_t j = i + 2;
        const bool hex = j < numBytes && (text[j] == 'x' || text[j] == 'X');
        if (hex)
            ++j;

        const size_t digitsStart = j;
        while (j < numBytes && (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[j]) >= 0 : (text[j] >= '0' && text[j] <= '9')))
            ++j;

        const size_t digits = j - digitsStart;
        if (digits == 0 || digits > (hex ? 8u : 12u) || j >= numBytes || text[j] != ';')
            return false;
    }
    return true;
}

/** True when the only processing instruction is an XML declaration at the
    start. JUCE's parser loops for ever on one followed by text inside an
    element (it skips the instruction, then rolls back to read the text). */
bool hasNoInnerProcessingInstruction (const char* text, size_t numBytes)
{
    size_t start = 0;
    while (start < numBytes && juce::CharacterFunctions::isWhitespace (text[start]))
        ++start;

    const char* const declarationEnd = start + 1 < numBytes && text[start] == '<' && text[start + 1] == '?'
                                           ? std::strstr (text + start + 2, "?>")
                                           : nullptr;
    const size_t from = declarationEnd != nullptr ? (size_t) (declarationEnd - text) + 2 : 0;

    for (size_t i = from; i + 1 < numBytes; ++i)
        if (text[i] == '<' && text[i + 1] == '?')
            return false;

    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes, size_t maxBytes, juce::String* problem)
{
    auto refuse = [problem] (const char* why) -> std::unique_ptr<juce::XmlElement> {
        if (problem != nullptr)
            *problem = why;
        return {};
    };

    if (data == nullptr || numBytes == 0)
        return refuse ("is empty");
    if (numBytes > maxBytes)
        return refuse ("is too long");

    auto* bytes = static_cast<const char*> (data);
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        numBytes -= 3;
    }

    // A terminated copy: JUCE's UTF-8 readers stop at the terminator, never past the data.
    juce::HeapBlock<char> text (numBytes + 1, true);
    std::memcpy (text.get(), bytes, numBytes);

    // Text files hold no zero bytes; JUCE would see the text end there.
    if (std::memchr (text.get(), 0, numBytes) != nullptr)
        return refuse ("holds a zero byte");
    // JUCE's own check lets overlong forms through, which its String then
    // copies past the end of its buffer.
    if (! zu::isStrictUtf8 (text.get(), numBytes))
        return refuse ("is not valid UTF-8");

    const juce::String document (juce::CharPointer_UTF8 (text.get()));

    // A DTD would let the document define entities that JUCE expands without
    // bounds (and read other files); nothing we read carries one.
    if (document.containsIgnoreCase ("<!DOCTYPE"))
        return refuse ("holds a document type declaration");

    if (! hasOnlySafeReferences (text.get(), numBytes))
        return refuse ("holds a character reference the parser would misread");
    if (! hasNoInnerProcessingInstruction (text.get(), numBytes))
        return refuse ("holds a processing instruction");

    int elementStarts = 0;
    for (size_t i = 0; i < numBytes; ++i)
        if (text[i] == '<' && text[i + 1] != '/' && ++elementStarts > zuMaxXmlElements)
            return refuse ("holds too many elements (or is nested too deep)");

    juce::XmlDocument parser (document);
    auto tree = parser.getDocumentElement();
    // JUCE names no reason for some text (no element in it at all).
    if (tree == nullptr && problem != nullptr)
        *problem = "does not parse" + (parser.getLastParseError().isNotEmpty() ? " (" + parser.getLastParseError() + ")" : juce::String());
    return tree;
}

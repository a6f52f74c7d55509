#include <core/text/ZuSafeXml.h>

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes = 1 << 20)
{
    return parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxBytes);
}

juce::String nested (int depth)
{
    return "<r>" + juce::String::repeatedString ("<a>", depth - 1) + juce::String::repeatedString ("</a>", depth - 1) + "</r>";
}
} // namespace

TEST (ZuSafeXml, WhatJuceWritesIsAccepted)
{
    juce::XmlElement root ("Root");
    root.setAttribute ("text", juce::String::fromUTF8 ("a&b <c> \"d\" 'e' \t\n caf\xc3\xa9 \x01"));
    auto* child = root.createNewChildElement ("Child");
    child->addTextElement (juce::String::fromUTF8 ("x & y < z > \"q\" \xe2\x82\xac \x02"));
    root.createNewChildElement ("Empty");

    for (auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine(), juce::XmlElement::TextFormat().withoutHeader() })
    {
        auto parsed = parse (root.toString (format));
        ASSERT_NE (parsed, nullptr);
        EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
    }

    const char bom[] = "\xef\xbb\xbf<Root/>";
    EXPECT_NE (parseUntrustedXml (bom, sizeof (bom) - 1, 100), nullptr);
    EXPECT_NE (parse (nested (zuMaxXmlElements)), nullptr);
}

TEST (ZuSafeXml, WhatJuceMishandlesIsRefused)
{
    struct Case
    {
        const char* name;
        juce::String text;
    };
    const Case cases[] = {
        { "empty", "" },
        { "unfinished hex reference at the end", "<r>&#x41" },
        { "unfinished decimal reference", "<r a=\"&#65\"/>" },
        { "reference without digits", "<r>&#;</r>" },
        { "too many hex digits", "<r>&#x123456789;</r>" },
        { "entity name parsed as markup", "<r>&<a><a>x;</r>" },
        { "unknown entity", "<r>&nbsp;</r>" },
        { "processing instruction before text", "<r><?x?>t</r>" },
        { "processing instruction after the root", "<r/><?x?>" },
        { "DTD", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>" },
        { "lower-case DTD", "<!doctype r><r/>" },
        { "one element too many", nested (zuMaxXmlElements + 1) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (parse (c.text), nullptr);
    }

    const char withZero[] = "<r>a\0b</r>";
    EXPECT_EQ (parseUntrustedXml (withZero, sizeof (withZero) - 1, 100), nullptr);
    const char notUtf8[] = "<r a=\"\xff\"/>";
    EXPECT_EQ (parseUntrustedXml (notUtf8, sizeof (notUtf8) - 1, 100), nullptr);
    EXPECT_EQ (parse ("<r/>", 3), nullptr) << "more than maxBytes";
    EXPECT_NE (parse ("<r/>", 4), nullptr);
}

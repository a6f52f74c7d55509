#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace zu::test
{

/** The query of a URL or request target as decoded (name, value) pairs, in order. */
inline std::vector<std::pair<juce::String, juce::String>> decodedQuery (const juce::String& urlOrTarget)
{
    std::vector<std::pair<juce::String, juce::String>> fields;
    const auto query = urlOrTarget.fromFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf (" ", false, false);
    for (const auto& field : juce::StringArray::fromTokens (query, "&", ""))
        fields.emplace_back (juce::URL::removeEscapeChars (field.upToFirstOccurrenceOf ("=", false, false)),
                             juce::URL::removeEscapeChars (field.fromFirstOccurrenceOf ("=", false, false)));
    return fields;
}

/** The names of decoded query fields, in order. */
inline juce::StringArray fieldNames (const std::vector<std::pair<juce::String, juce::String>>& fields)
{
    juce::StringArray names;
    for (const auto& f : fields)
        names.add (f.first);
    return names;
}

} // namespace zu::test

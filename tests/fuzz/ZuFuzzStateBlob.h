#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ZuTestProcessor;

namespace zu::fuzz
{

/** Hands bytes to a processor as the state a host restores and checks what
    must hold for any input: a refused state changes nothing, every value stays
    in 0..1, and an accepted state saves back unchanged through a second
    instance. Crashes and undefined behaviour are the sanitizers' to catch.

    Keeps its two processors between checks (building one per input would take
    most of a fuzzing run) and restores a fixed state into both before each
    check, so a result depends on the input alone.

    Use on the message thread of an initialised JUCE, with a temporary home.
*/
class StateBlobChecker
{
public:
    StateBlobChecker();
    ~StateBlobChecker();

    /** @returns an empty string, or what went wrong. */
    std::string check (const std::uint8_t* data, std::size_t size);

private:
    std::unique_ptr<ZuTestProcessor> m_first;
    std::unique_ptr<ZuTestProcessor> m_second;
    std::string m_baseline;
};

} // namespace zu::fuzz

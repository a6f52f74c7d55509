#include "ZuFuzzVersionAnswer.h"

#include <core/text/ZuUtf8.h>
#include <editor/menu/ZuMenuWebLinks.h>

namespace zu::fuzz
{

bool fuzzVersionAnswer (const std::uint8_t* data, std::size_t size)
{
    // What the fetch makes of the bytes it read (at most this many).
    const auto length = juce::jmin (size, (std::size_t) zu::menu::maxWebAnswerBytes);
    const auto answer = zu::stringFromUntrustedUtf8 (reinterpret_cast<const char*> (data), length);

    const auto result = zu::menu::evaluateVersionAnswer (answer, "Brixel", "1.3.1.0");
    if (! answer.contains ("VERSION_Brixel") && result != zu::menu::UpdateCheckResult::errorContactingServer)
        return false;

    // Its own version is never newer, nor a pre-release, of itself.
    const auto own = zu::menu::evaluateVersionAnswer ("VERSION_X," + answer.removeCharacters (",\""), "X", answer.removeCharacters (",\""));
    if (own == zu::menu::UpdateCheckResult::newerVersionAvailable || own == zu::menu::UpdateCheckResult::havePreReleaseVersion)
        return false;

    juce::ignoreUnused (zu::menu::parseVersionNumber (answer));
    return true;
}

} // namespace zu::fuzz

#if ZU_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! zu::fuzz::fuzzVersionAnswer (data, size))
        __builtin_trap();
    return 0;
}
#endif

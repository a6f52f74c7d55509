// libFuzzer entry: arbitrary bytes as the state a host restores.

#include "ZuFuzzStateBlob.h"

#include "ZuTestEnvironment.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
/** JUCE and the checker for the whole run, torn down in order at exit. */
struct FuzzSession
{
    juce::ScopedJuceInitialiser_GUI juce;
    zu::fuzz::StateBlobChecker checker;
};

std::unique_ptr<FuzzSession>& session()
{
    static std::unique_ptr<FuzzSession> instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zu::test::setUpTemporaryHome();
    session() = std::make_unique<FuzzSession>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto failure = session()->checker.check (data, size);
    if (! failure.empty())
    {
        std::fprintf (stderr, "state blob check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

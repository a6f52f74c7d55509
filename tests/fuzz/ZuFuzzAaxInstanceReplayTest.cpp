#include "ZuFuzzAaxInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Every build replays the committed corpus through live instances of both
// bundles, so the chunks the fuzzer found once stay answered as they were.
TEST (ZuFuzzAaxInstanceReplay, CorpusKeepsItsInvariants)
{
    const std::filesystem::path corpus (ZU_FUZZ_CORPUS_DIR "/aax_instance");
    ASSERT_TRUE (std::filesystem::is_directory (corpus)) << corpus;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator (corpus))
        files.push_back (entry.path());
    std::sort (files.begin(), files.end());

    zu::fuzz::AaxInstanceFuzzer fuzzer (ZU_PIVLO_LIBRARY, ZU_BRIXEL_LIBRARY);
    ASSERT_EQ (fuzzer.error(), "");

    int taken = 0;
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.filename().string());
        std::ifstream stream (file, std::ios::binary);
        const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
        EXPECT_EQ (fuzzer.check (bytes.data(), bytes.size()), "");
        taken += fuzzer.lastWasTaken() ? 1 : 0;
    }

    // The corpus holds chunks the instances take as well as ones they refuse.
    EXPECT_GT (taken, 0);
    EXPECT_LT (taken, (int) files.size());
}

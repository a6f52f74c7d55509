#include "ZuFuzzAaxChunk.h"

#include "AAX_CChunkDataParser.h"
#include "ZuAaxHostChunk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

// Every build replays the committed corpus through the fuzz entry, so the
// records the fuzzer found once stay fixed.
TEST (ZuFuzzAaxChunkReplay, CorpusKeepsItsInvariants)
{
    const std::filesystem::path corpus (ZU_FUZZ_CORPUS_DIR "/aax_chunk");
    ASSERT_TRUE (std::filesystem::is_directory (corpus)) << corpus;

    int files = 0;
    int withValues = 0;
    for (const auto& entry : std::filesystem::directory_iterator (corpus))
    {
        SCOPED_TRACE (entry.path().filename().string());
        std::ifstream stream (entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
        ++files;
        EXPECT_TRUE (zu::fuzz::fuzzAaxChunk (bytes.data(), bytes.size()));

        ZuAaxHostChunk chunk (bytes);
        AAX_CChunkDataParser parser;
        parser.ReadChunkData (chunk.record());
        withValues += parser.Values().empty() ? 0 : 1;
    }

    // The corpus holds readable records as well as refused ones.
    EXPECT_GT (withValues, 0);
    EXPECT_LT (withValues, files);
}

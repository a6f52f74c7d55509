// Replays the committed fuzz corpora through the fuzz checks in every build.

#include "ZuFuzzStateBlob.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (ZuFuzzReplayTest, StateBlobCorpus)
{
    const juce::File folder (ZU_FUZZ_CORPUS_DIR "/state_blob");
    const auto files = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (files.isEmpty()) << folder.getFullPathName();

    zu::fuzz::StateBlobChecker checker;

    for (auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (checker.check (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()), "");
    }
}

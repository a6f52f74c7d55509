#include "ZuFuzzVersionAnswer.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Every build replays the committed corpus through the fuzz entry.
TEST (ZuFuzzVersionAnswerReplay, CorpusKeepsItsInvariants)
{
    const juce::File corpus (juce::String (ZU_FUZZ_CORPUS_DIR) + "/version_answer");
    const auto files = corpus.findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_FALSE (files.isEmpty()) << corpus.getFullPathName();

    for (auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        EXPECT_TRUE (zu::fuzz::fuzzVersionAnswer (static_cast<const std::uint8_t*> (data.getData()), data.getSize()));
    }
}

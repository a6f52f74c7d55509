#include "ZuFuzzPresetFile.h"
#include "ZuTestProcessor.h"

#include <gtest/gtest.h>

// Every build replays the committed corpus through the fuzz entry, so the
// cases the fuzzer found once stay fixed.
TEST (ZuFuzzPresetFileReplay, CorpusKeepsItsInvariants)
{
    const juce::File corpus (juce::String (ZU_FUZZ_CORPUS_DIR) + "/preset_file");
    const auto files = corpus.findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_FALSE (files.isEmpty()) << corpus.getFullPathName();

    auto processor = std::make_unique<ZuTestProcessor>();
    int loaded = 0;
    for (auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        EXPECT_TRUE (zu::fuzz::fuzzPresetFile (*processor, static_cast<const std::uint8_t*> (data.getData()), data.getSize()));
        loaded += ZuJucePreset::parseDocument (data.getData(), data.getSize()) != nullptr ? 1 : 0;
    }

    // The corpus holds good files as well as broken ones.
    EXPECT_GT (loaded, 0);
    EXPECT_LT (loaded, files.size());
}

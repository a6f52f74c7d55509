// What Pivlo's audio road costs per block (12 channels x 512 samples at 48 kHz,
// Audio Thru on, the stand-in hub taking every block), beside a plain copy of
// the same audio.

#include "VornProcessor.h"

#include <core/ChannelLayout.h>
#include <core/ZuProductServices.h>
#include <core/ZuWrapperType.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace
{
constexpr int numChannels = 12;
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void fillRandom (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (1);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
}

/** Where the hub library is installed; set up by main(). */
std::string hubFolder;

/** A prepared 12-channel processor with Audio Thru on, made as the VST3
    wrapper makes it; connected to the hub unless told otherwise. */
std::unique_ptr<VornProcessor> makeProcessor (bool connected = true)
{
    // The processor looks for the hub while it is made.
    ::setenv ("ZU_COMMON_FILES_DIR", connected ? hubFolder.c_str() : "/nonexistent", 1);
    std::unique_ptr<VornProcessor> processor (dynamic_cast<VornProcessor*> (createPlugInInstance (zu::wrapperTypeVST3)));
    if (processor == nullptr || (processor->getHub() != nullptr) != connected)
        throw std::runtime_error ("the hub did not accept the processor");

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (canonicalLayout (numChannels).toAudioChannelSet());
    layout.outputBuses.add (canonicalLayout (numChannels).toAudioChannelSet());
    if (! processor->setBusesLayout (layout))
        throw std::runtime_error ("12 channels refused");

    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void PlainCopy (benchmark::State& state)
{
    juce::AudioBuffer<float> source (numChannels, blockSize), destination (numChannels, blockSize);
    fillRandom (source);

    for (auto _ : state)
    {
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::copy (destination.getWritePointer (c), source.getReadPointer (c), blockSize);
        benchmark::DoNotOptimize (destination.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

/** The block as a host calls it: the processor base's frame around the road. */
void PivloProcessBlock (benchmark::State& state)
{
    auto processor = makeProcessor();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    fillRandom (block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

/** The road alone: meters, hub hand-over, delay, Audio Thru. */
void PivloProcessAudio (benchmark::State& state)
{
    auto processor = makeProcessor (state.range (0) != 0);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    fillRandom (block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor->processAudio (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

BENCHMARK (PlainCopy);
BENCHMARK (PivloProcessBlock);
BENCHMARK (PivloProcessAudio)->ArgName ("hub")->Arg (1)->Arg (0);

/** A private home and common-files folder for the run, with the stand-in hub installed. */
std::filesystem::path setUpFolders()
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pivlo-bench-XXXXXX").string();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a temporary folder");

    const fs::path root (pattern);
    const auto installed = root / "common-files" / "Tovian Audio";
    fs::create_directories (installed);
    fs::create_directories (root / "home" / ".config");
    fs::copy_file (ZU_VORNCOM_HUB, installed / "Tovian VornComLib 64bit.so");

    ::setenv ("HOME", (root / "home").c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (root / "home" / ".config").c_str(), 1);
    hubFolder = (root / "common-files").string();
    return root;
}
} // namespace

int main (int argc, char** argv)
{
    const auto root = setUpFolders();
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::error_code ignored;
    std::filesystem::remove_all (root, ignored);
    return 0;
}

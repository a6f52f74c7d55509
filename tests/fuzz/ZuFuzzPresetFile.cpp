#include "ZuFuzzPresetFile.h"

#include <core/presets/ZuJucePreset.h>
#include <core/presets/ZuPresetFolders.h>
#include <core/text/ZuUtf8.h>
#include <core/processor/ZuJuceProcessorBase.h>

#include <cmath>
#include <fstream>

namespace
{
bool isNormalised (float value) { return std::isfinite (value) && value >= 0.0f && value <= 1.0f; }

/** Counts the "ERROR: " lines written while it is the logger. */
struct ErrorLineCounter : juce::Logger
{
    void logMessage (const juce::String& message) override { errors += message.startsWith ("ERROR: ") ? 1 : 0; }
    int errors = 0;
};

/** The bytes as the file of a preset the processor loads, with a good preset
    current: a file that reads becomes the current preset, any other leaves
    the current one as it was and says why, in one "ERROR: " line. */
bool loadsOnlyWhatReads (ZuJuceProcessorBase& processor, const std::uint8_t* data, std::size_t size)
{
    const juce::String folder ("Fuzz"), keptName ("Kept"), inputName ("Input");
    if (processor.getPresetName() != keptName)
    {
        auto kept = std::make_unique<ZuJucePreset> (&processor, folder, keptName);
        if (! kept->fileExists() && ! (kept->captureFromProcessor() && kept->writeFile()))
            return false;
        if (! processor.loadPreset (folder, keptName))
            return false;
    }

    // Written in place and never synced: JUCE's streams sync the disk on
    // every flush, which would slow the fuzzer down more than the check.
    {
        const auto path = getUserPresetFolder (&processor).getChildFile (folder).getChildFile (inputName + ZuJucePreset::fileExtension);
        std::ofstream out (path.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        if (! out.write (reinterpret_cast<const char*> (data), (std::streamsize) size).flush())
            return false;
    }

    auto xml = ZuJucePreset::parseDocument (data, size);
    const bool reads = xml != nullptr && xml->getTagName().equalsIgnoreCase (ZuJucePreset::rootTag);

    ErrorLineCounter counter;
    auto* const previousLogger = juce::Logger::getCurrentLogger();
    juce::Logger::setCurrentLogger (&counter);
    const bool loaded = processor.loadPreset (folder, inputName);
    juce::Logger::setCurrentLogger (previousLogger);

    if (loaded != reads || counter.errors != (reads ? 0 : 1))
        return false;

    if (reads)
        return processor.getPresetName() == inputName && processor.getPresetLoadProblem().isEmpty();

    return processor.getPresetFolderName() == folder && processor.getPresetName() == keptName
           && processor.getPresetLoadProblem().startsWith ("\"Input\" cannot be loaded: ");
}
} // namespace

namespace zu::fuzz
{

bool fuzzPresetFile (ZuJuceProcessorBase& processor, const std::uint8_t* data, std::size_t size)
{
    const int count = processor.getParameters().size();

    auto xml = ZuJucePreset::parseDocument (data, size);
    auto preset = std::make_unique<ZuJucePreset> (&processor, juce::String(), "Fuzz");
    if (preset->readFile (xml.get()))
    {
        for (int id = 0; id < count; ++id)
        {
            const float fileValue = preset->getFileValues()[id].value;
            if (! isNormalised (preset->getParamSnapshot()[id].value) || ! (fileValue == -1.0f || isNormalised (fileValue)))
                return false;
        }

        const bool applied = preset->applyToProcessor();

        // Each run starts afresh: no undo history piles up across inputs.
        processor.clearUndoHistory();
        if (! applied)
            return false;

        for (int id = 0; id < count; ++id)
            if (! isNormalised (processor.getParameterRecord (id).value))
                return false;
    }

    if (! loadsOnlyWhatReads (processor, data, size))
        return false;

    if (size > 0 && juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data), (int) juce::jmin (size, (std::size_t) 4096)))
    {
        const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) juce::jmin (size, (std::size_t) 4096));
        const auto escaped = escapePresetName (name);
        if (escapePresetName (escaped) != escaped)
            return false;

        // Nothing is lost: a name of Unicode characters without "&" or "%"
        // reads back whole, and so does every name accepted for an entry (one
        // that JUCE read with codes that are no characters is refused, never
        // written as another name's file).
        const bool strict = zu::isStrictUtf8 (reinterpret_cast<const char*> (data), juce::jmin (size, (std::size_t) 4096));
        if ((strict || isUsablePresetName (name)) && ! name.containsAnyOf ("&%") && unescapePresetName (escaped) != name)
            return false;

        // A name on disk (always strict UTF-8) lists as a name whose escaped
        // form lists the same, so a listed name reaches back to one place.
        const auto listed = unescapePresetName (name);
        if (strict && unescapePresetName (escapePresetName (listed)) != listed)
            return false;

        // A name no file can have finds no preset, not even the one listed
        // under its escaped form.
        if (! isUsablePresetName (name) && findPresetIndex ({ unescapePresetName (escaped) }, name) >= 0)
            return false;
    }
    return true;
}

} // namespace zu::fuzz

#if ZU_FUZZ_MAIN
#include "ZuTestEnvironment.h"
#include "ZuTestProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
/** JUCE and one processor for the whole run, torn down in order at exit. */
struct FuzzHost
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<ZuTestProcessor> processor = std::make_unique<ZuTestProcessor>();
};

FuzzHost& host()
{
    static FuzzHost fuzzHost;
    return fuzzHost;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zu::test::setUpTemporaryHome();
    host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! zu::fuzz::fuzzPresetFile (*host().processor, data, size))
        __builtin_trap();
    return 0;
}
#endif

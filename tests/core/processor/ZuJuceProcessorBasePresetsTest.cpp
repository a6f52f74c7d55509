/*
 * Tests how the processor base loads, tracks, steps through, saves and refuses preset files kept
 * under the fixture's user root. Each test writes preset files through writeText or savePreset,
 * then drives the processor and reads parameter 5 back as the gain and the current program's name
 * back as the preset name. Modification is judged against the values last read from a file, not
 * against the live parameters alone. The failure tests capture the log and snapshot the config
 * home, so a refused load must leave the current preset, the parameters and every file unchanged.
 */
#include "../presets/ZuPresetTestSupport.h"
#include "ZuFolderSnapshot.h"
#include "ZuPresetNameCases.h"
#include "ZuUnreadableFile.h"

#include <functional>

using zu::test::PresetTest;

namespace
{
/** A product whose parameter map is at version 2, recording its upgrades. */
struct VersionTwoProcessor : ZuTestProcessor
{
    // Reports map version 2, so a preset whose FileVersion is 1 is older than the map and must be
    // upgraded once, while a FileVersion 2 file needs no upgrade.
    int getParamMapVersion() override { return 2; }
    // Runs after the file's values are applied, so setting gain to 0.875 here shows up in place of
    // the file's 0.25.
    void upgradeParamMap (int fromVersion) override
    {
        upgrades.add (fromVersion);
        setParam (5, 0.875f, true);
    }

    // Each fromVersion passed to upgradeParamMap, in call order; an older file is expected to add
    // exactly one entry.
    juce::Array<int> upgrades;
};

// Builds a minimal preset document with Bypass set to 1 and the given Gain text; the first test
// reads Bypass back through parameter 3 and Gain through parameter 5.
juce::String presetWithGain (const juce::String& gain, int fileVersion = 1)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TovianAudioPreset FileVersion=\"" + juce::String (fileVersion)
           + "\">\n  <Parameters Bypass=\"1\" Gain=\"" + gain + "\"/>\n</TovianAudioPreset>\n";
}
} // namespace

class ZuJuceProcessorBasePresetsTest : public PresetTest
{
protected:
    // Parameter 5 is where a preset's Gain attribute and savePreset's value land.
    float gain() const { return processor->getParameterRecord (5).value; }
    juce::String programName() const { return processor->getProgramName (processor->getCurrentProgram()); }
};

TEST_F (ZuJuceProcessorBasePresetsTest, LoadPresetAppliesTheFileAndTracksModification)
{
    writeText (userRoot().getChildFile ("Bank/Warm.zup"), presetWithGain ("0.25"));

    // The folder and name resolve to Bank/Warm.zup under the user root.
    EXPECT_TRUE (processor->loadPreset ("Bank", "Warm"));
    EXPECT_EQ (gain(), 0.25f);
    EXPECT_EQ (processor->getParameterRecord (3).value, 1.0f);
    EXPECT_EQ (programName(), "Warm");
    EXPECT_EQ (processor->getPresetFolderName(), "Bank");
    EXPECT_EQ (processor->getPresetName(), "Warm");
    // Straight after a load, the live values equal the values just read from the file.
    EXPECT_FALSE (processor->isPresetModified());

    processor->setParam (0, 0.5f); // Routing is not part of presets
    processor->setParam (4, 1.0f); // not in the file: not compared
    EXPECT_FALSE (processor->isPresetModified());

    // 0.2500005 differs from the file's 0.25 by 5e-7, inside the tolerance, while 0.3 differs by
    // 0.05 and counts as a change.
    processor->setParam (5, 0.2500005f, true);
    EXPECT_FALSE (processor->isPresetModified()) << "within the tolerance";
    processor->setParam (5, 0.3f);
    EXPECT_TRUE (processor->isPresetModified());
}

TEST_F (ZuJuceProcessorBasePresetsTest, MissingOrBrokenPresetLeavesParametersAlone)
{
    processor->setParam (5, 0.75f);
    processor->changeProgramName (0, "Mine");

    // No file exists for this name.
    EXPECT_FALSE (processor->loadPreset ("Bank", "Missing"));
    // Dropping the last 30 characters cuts off the closing tags, so the text no longer parses as a
    // document.
    writeText (userRoot().getChildFile ("Bank/Broken.zup"), presetWithGain ("0.25").dropLastCharacters (30));
    EXPECT_FALSE (processor->loadPreset ("Bank", "Broken"));

    // Neither failed load touched the gain or the program name set before.
    EXPECT_EQ (gain(), 0.75f);
    EXPECT_EQ (programName(), "Mine");
}

TEST_F (ZuJuceProcessorBasePresetsTest, PresetOfAnOlderMapIsUpgradedOnce)
{
    auto product = std::make_unique<VersionTwoProcessor>();
    writeText (userRoot().getChildFile ("Old.zup"), presetWithGain ("0.25", 1));
    writeText (userRoot().getChildFile ("Current.zup"), presetWithGain ("0.25", 2));

    // FileVersion 2 equals the map version, so upgradeParamMap must not run.
    EXPECT_TRUE (product->loadPreset ({}, "Current"));
    EXPECT_TRUE (product->upgrades.isEmpty());

    // FileVersion 1 is below 2, so the load calls upgradeParamMap (1) once and the gain ends at
    // 0.875.
    EXPECT_TRUE (product->loadPreset ({}, "Old"));
    EXPECT_EQ (product->upgrades, juce::Array<int> ({ 1 }));
    EXPECT_EQ (product->getParameterRecord (5).value, 0.875f);
    EXPECT_TRUE (product->isPresetModified()) << "the upgraded values differ from the file until it is saved again";
}

TEST_F (ZuJuceProcessorBasePresetsTest, NextAndPreviousStepThroughTheFolder)
{
    ASSERT_TRUE (savePreset ("Bank", "A", 0.1f));
    ASSERT_TRUE (savePreset ("Bank", "B", 0.2f));
    ASSERT_TRUE (savePreset ("Bank", "C", 0.3f));
    // X lives in another folder, so stepping within Bank must never reach it.
    ASSERT_TRUE (savePreset ("Other", "X", 0.9f));
    ASSERT_TRUE (processor->loadPreset ("Bank", "A"));

    struct Step
    {
        bool next;
        const char* name;
        float gain;
    };
    // Names step in the order A, B, C; next from C wraps to A, and previous from A wraps back to
    // C.
    const Step steps[] = { { true, "B", 0.2f }, { true, "C", 0.3f }, { true, "A", 0.1f }, { false, "C", 0.3f }, { false, "B", 0.2f } };

    for (auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        EXPECT_TRUE (s.next ? processor->loadNextPreset() : processor->loadPreviousPreset());
        EXPECT_EQ (processor->getPresetFolderName(), "Bank");
        EXPECT_EQ (processor->getPresetName(), s.name);
        EXPECT_EQ (programName(), s.name);
        EXPECT_EQ (gain(), s.gain);
    }

    // Selecting alone moves the record, not the parameters.
    EXPECT_TRUE (processor->selectNextPreset());
    // The selection moved from B to C, yet the gain is still B's 0.2.
    EXPECT_EQ (processor->getPresetName(), "C");
    EXPECT_EQ (gain(), 0.2f);
}

TEST_F (ZuJuceProcessorBasePresetsTest, StartUpLoadsDefaultElseTheFirstPreset)
{
    processor->setParam (5, 0.75f);
    // No Default.zup and no presets at all: the call fails and leaves the gain at 0.75.
    EXPECT_FALSE (processor->loadDefaultPresetFile()) << "no preset anywhere";
    EXPECT_EQ (gain(), 0.75f);

    ASSERT_TRUE (savePreset ({}, "Alpha", 0.1f));
    ASSERT_TRUE (savePreset ({}, "Zed", 0.2f));
    processor->setParam (5, 0.75f);
    // Without a Default.zup the first preset by name is loaded, so Alpha wins over Zed.
    EXPECT_TRUE (processor->loadDefaultPresetFile());
    EXPECT_EQ (processor->getPresetName(), "Alpha");
    EXPECT_EQ (gain(), 0.1f);

    processor->setParam (5, 0.6f);
    // Writes Default.zup at the top of the user root and renames the program to Default.
    ASSERT_TRUE (processor->saveDefaultPresetFile());
    EXPECT_EQ (programName(), "Default");
    EXPECT_TRUE (userRoot().getChildFile ("Default.zup").existsAsFile());

    processor->setParam (5, 0.75f);
    // Once Default.zup exists it is chosen over Alpha, with an empty folder name.
    EXPECT_TRUE (processor->loadDefaultPresetFile());
    EXPECT_EQ (processor->getPresetFolderName(), "");
    EXPECT_EQ (processor->getPresetName(), "Default");
    EXPECT_EQ (gain(), 0.6f);
}

TEST_F (ZuJuceProcessorBasePresetsTest, DefaultPresetFileCreatesTheUserRoot)
{
    // The user root does not exist yet, so saving the default must create it.
    ASSERT_FALSE (userRoot().exists());
    processor->setParam (5, 0.25f);
    ASSERT_TRUE (processor->saveDefaultPresetFile());

    // Reads the saved file back through ZuJucePreset directly, independent of the processor's own
    // state.
    ZuJucePreset preset (processor.get(), {}, "Default");
    ASSERT_TRUE (preset.readFile (preset.parseFile().get()));
    EXPECT_EQ (preset.getParamSnapshot()[5].value, 0.25f);
}

TEST_F (ZuJuceProcessorBasePresetsTest, PresetLocationIsKeptEscapedAndReadBack)
{
    // The folder name holds a slash.
    ASSERT_TRUE (savePreset ("A/B", "x: y", 0.4f));
    processor->setParam (5, 0.9f);

    processor->setPresetLocation ("A/B", "x: y");
    // setPresetLocation stores the folder name escaped, so the getter returns the escaped text
    // rather than the text passed in.
    EXPECT_EQ (processor->getPresetFolderName(), "A&2FB");
    EXPECT_EQ (processor->getPresetName(), "x: y");

    // Reading only refreshes the file values; the live gain stays 0.9, and since the file now says
    // 0.4 the preset reads as modified.
    EXPECT_TRUE (processor->readCurrentPresetFile());
    EXPECT_EQ (gain(), 0.9f) << "reading does not apply";
    EXPECT_TRUE (processor->isPresetModified());

    // Applying copies the file values read before into the parameters and sets the program name.
    EXPECT_TRUE (processor->applyCurrentPreset());
    EXPECT_EQ (gain(), 0.4f);
    EXPECT_EQ (programName(), "x: y");

    // The kept (escaped) folder name finds the same file again.
    processor->setPresetLocation (processor->getPresetFolderName(), "x: y");
    // The already escaped name must still resolve to the same file.
    EXPECT_TRUE (processor->readCurrentPresetFile());
}

namespace
{
/** A state blob whose settings hold only a preset location. */
juce::MemoryBlock stateWithPresetLocation (const juce::String& folder, const juce::String& file)
{
    // Root MYPLUGINSETTINGS with a PRESETDATA child holding FOLDERNAME and FILENAME;
    // copyXmlToBinary wraps it in the binary form setStateInformation reads.
    juce::XmlElement tree ("MYPLUGINSETTINGS");
    auto* presetData = tree.createNewChildElement ("PRESETDATA");
    presetData->setAttribute ("FOLDERNAME", folder);
    presetData->setAttribute ("FILENAME", file);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (tree, block);
    return block;
}

bool hasErrorWith (const zu::test::LogCapture& log, const juce::String& text)
{
    // True when a captured line starts with "ERROR: " and holds the text anywhere, so a test can
    // check just the leading part of a message.
    for (const auto& line : log.lines)
        if (line.startsWith ("ERROR: ") && line.contains (text))
            return true;
    return false;
}
} // namespace

TEST_F (ZuJuceProcessorBasePresetsTest, APresetThatCannotBeLoadedNeverBecomesCurrent)
{
    ASSERT_TRUE (savePreset ("User", "Good", 0.21f));
    ASSERT_TRUE (savePreset ("User", "Locked", 0.5f));
    ASSERT_TRUE (processor->loadPreset ("User", "Good"));
    // Leaves a loaded preset with an edit, which every refused load below must keep as it is.
    processor->setParam (5, 0.3f); // an edit since: the preset reads as modified
    ASSERT_TRUE (processor->isPresetModified());

    const auto folder = userRoot().getChildFile ("User");
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make; // the file, or nothing for a missing one
        bool unreadable;
        const char* reason;
    };
    // text (content) returns a maker that writes that content to whichever file it is given.
    const auto text = [] (const char* content) { return [content] (const juce::File& file) { writeText (file, content); }; };
    const Case cases[] = {
        { "Locked", nullptr, true, "its file cannot be read" },
        { "Broken", text ("garbage <<<"), false, "its file is not a preset document" },
        { "Empty", text (""), false, "its file is empty" },
        { "Settings", text ("<MYPLUGINSETTINGS/>"), false, "its file is not a preset document (its root element is <MYPLUGINSETTINGS>)" },
        { "Missing", nullptr, false, "its file is not there" },
        { "Dir", [] (const juce::File& file) { ASSERT_TRUE (file.createDirectory().wasOk()); }, false, "a folder is in the place of its file" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile (juce::String (c.name) + ".zup");
        if (c.make)
            c.make (file);
        // Clears the log so only this case's errors are checked.
        log.lines.clear();
        // Taken before the load so the check afterwards proves a refused load writes nothing under
        // the config home.
        const auto before = zu::test::snapshot (configHome());
        {
            // The file stays unreadable only inside this block, so readability is restored before
            // the checks.
            std::unique_ptr<zu::test::ScopedUnreadableFile> unreadable;
            if (c.unreadable)
            {
                unreadable = std::make_unique<zu::test::ScopedUnreadableFile> (file);
                ASSERT_TRUE (unreadable->isUnreadable()) << "the test cannot make the file unreadable";
            }

            EXPECT_FALSE (processor->loadPreset ("User", c.name));
        }

        // After each refused load the location, program name, gain and modified flag are still
        // those of Good.
        EXPECT_EQ (processor->getPresetFolderName(), "User");
        EXPECT_EQ (processor->getPresetName(), "Good");
        EXPECT_EQ (programName(), "Good");
        EXPECT_FLOAT_EQ (gain(), 0.3f);
        EXPECT_TRUE (processor->isPresetModified()) << "the file values are still those of \"Good\"";
        EXPECT_TRUE (hasErrorWith (log, "\"" + juce::String (c.name) + "\" cannot be loaded: " + c.reason)) << log.lines.joinIntoString ("\n");
        // startsWith allows more detail after the reason in the stored problem text.
        EXPECT_TRUE (processor->getPresetLoadProblem().startsWith ("\"" + juce::String (c.name) + "\" cannot be loaded: " + c.reason)) << processor->getPresetLoadProblem();
        EXPECT_EQ (zu::test::snapshot (configHome()), before);
    }

    // A load that works forgets the last problem.
    EXPECT_TRUE (processor->loadPreset ("User", "Good"));
    // The successful load clears the problem text to empty.
    EXPECT_EQ (processor->getPresetLoadProblem(), "");
}

TEST_F (ZuJuceProcessorBasePresetsTest, StepsGoOverPresetsThatCannotBeLoadedAndStayWhenNoneLoads)
{
    processor->setUsesPresetFiles (true);
    ASSERT_TRUE (savePreset ("Bank", "A", 0.1f));
    // B exists as a file but is not a preset document.
    writeText (userRoot().getChildFile ("Bank/B.zup"), "garbage <<<");
    ASSERT_TRUE (savePreset ("Bank", "C", 0.3f));
    ASSERT_TRUE (processor->loadPreset ("Bank", "A"));

    // Next and previous, directly and as the next and previous commands.
    EXPECT_TRUE (processor->loadNextPreset());
    EXPECT_EQ (processor->getPresetName(), "C");
    EXPECT_FLOAT_EQ (gain(), 0.3f);
    // Previous from C passes over B back to A.
    EXPECT_TRUE (processor->loadPreviousPreset());
    EXPECT_EQ (processor->getPresetName(), "A");
    EXPECT_FLOAT_EQ (gain(), 0.1f);

    processor->beginNewTransaction();
    processor->setParam (9105, 1.0f);
    // Setting 9105 stepped to C here, in the same way the next command does.
    EXPECT_EQ (processor->getPresetName(), "C");
    processor->beginNewTransaction();
    processor->undo();
    // Undoing that step restores A along with its gain.
    EXPECT_EQ (processor->getPresetName(), "A");
    EXPECT_FLOAT_EQ (gain(), 0.1f);

    // Nothing else in the folder loads, and "A" itself has broken since.
    processor->setParam (5, 0.7f);
    {
        const auto c = userRoot().getChildFile ("Bank/C.zup");
        // With C unreadable, A emptied and B already broken, no preset in Bank can load.
        zu::test::ScopedUnreadableFile unreadable (c);
        ASSERT_TRUE (unreadable.isUnreadable());
        writeText (userRoot().getChildFile ("Bank/A.zup"), "");
        // Cleared so canUndo afterwards reflects only the failed steps below.
        processor->clearUndoHistory();
        const auto before = zu::test::snapshot (configHome());
        log.lines.clear();

        EXPECT_FALSE (processor->loadNextPreset());
        EXPECT_FALSE (processor->loadPreviousPreset());
        processor->beginNewTransaction();
        processor->setParam (9105, 1.0f);
        processor->beginNewTransaction();
        processor->setParam (9106, 1.0f);

        // Every failed step left A current with the edited gain.
        EXPECT_EQ (processor->getPresetFolderName(), "Bank");
        EXPECT_EQ (processor->getPresetName(), "A");
        EXPECT_EQ (programName(), "A");
        EXPECT_FLOAT_EQ (gain(), 0.7f);
        EXPECT_TRUE (processor->isPresetModified()) << "the file values are still those \"A\" was loaded with";
        EXPECT_FALSE (processor->canUndo()) << "a step that loaded nothing is no undo step";
        // Each preset that was tried logs its own error with its reason.
        EXPECT_TRUE (hasErrorWith (log, "\"B\" cannot be loaded"));
        EXPECT_TRUE (hasErrorWith (log, "\"C\" cannot be loaded: its file cannot be read"));
        EXPECT_TRUE (hasErrorWith (log, "\"A\" cannot be loaded: its file is empty"));
        EXPECT_EQ (zu::test::snapshot (configHome()), before);
    }
}

TEST_F (ZuJuceProcessorBasePresetsTest, ANameThatCannotBeAFileStandsForNoOtherPreset)
{
    // "A&ED&A0&80" typed as it stands: also the escaped form of "A" + U+D800.
    processor->setUsesPresetFiles (true);
    // The name holding ampersands is saved exactly as typed.
    ASSERT_TRUE (savePreset ("User", "A&ED&A0&80", 0.1f));
    ASSERT_TRUE (savePreset ("User", "B", 0.2f));
    ASSERT_TRUE (savePreset ("User", "C", 0.3f));
    const auto names = listPresetFiles (processor.get(), "User");
    ASSERT_EQ (names, juce::StringArray ({ "A&ED&A0&80", "B", "C" }));
    const auto surrogate = zu::test::withLoneSurrogate ("A");

    // The name with a lone surrogate matches no listed entry, while the typed name sits first.
    EXPECT_EQ (findPresetIndex (names, surrogate), -1);
    EXPECT_EQ (findPresetIndex (names, "A&ED&A0&80"), 0);
    EXPECT_EQ (getNextPreset (processor.get(), "User", surrogate).getName(), "A&ED&A0&80") << "an absent name: the folder's first";

    // Loaded by that name: refused, and the next step goes on from "C".
    ASSERT_TRUE (processor->loadPreset ("User", "C"));
    const auto before = zu::test::snapshot (configHome());
    log.lines.clear();
    // Loading by that name is refused with a logged error and C stays current.
    EXPECT_FALSE (processor->loadPreset ("User", surrogate));
    EXPECT_TRUE (log.hasError());
    EXPECT_EQ (processor->getPresetName(), "C");
    // Next from C wraps round to the folder's first entry.
    EXPECT_TRUE (processor->loadNextPreset());
    EXPECT_EQ (processor->getPresetName(), "A&ED&A0&80");

    // A state that names it restores no preset.
    ASSERT_TRUE (processor->loadPreset ("User", "C"));
    log.lines.clear();
    // A saved state naming the surrogate name must restore nothing.
    const auto state = stateWithPresetLocation ("User", surrogate);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    // The state's preset location is refused with a logged error, so C stays current.
    EXPECT_TRUE (log.hasError());
    EXPECT_EQ (processor->getPresetFolderName(), "User");
    EXPECT_EQ (processor->getPresetName(), "C");
    EXPECT_EQ (programName(), "C");
    EXPECT_TRUE (processor->loadNextPreset());
    EXPECT_EQ (processor->getPresetName(), "A&ED&A0&80");

    // The name typed as it stands is restored as ever.
    const auto typed = stateWithPresetLocation ("User", "A&ED&A0&80");
    // A state naming the typed text finds its file.
    processor->setStateInformation (typed.getData(), (int) typed.getSize());
    EXPECT_EQ (processor->getPresetName(), "A&ED&A0&80");
    // Nothing from the refused load onward wrote under the config home.
    EXPECT_EQ (zu::test::snapshot (configHome()), before);
}

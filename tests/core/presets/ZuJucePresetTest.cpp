/*
 * Tests preset names and preset files: how a name becomes a file stem and reads back, which names
 * are usable and within the byte limit, the exact text a save writes, how reading handles odd,
 * broken or hand-made files, and what applying hands to the processor. The name tests call the
 * free functions directly. The PresetTest cases build a ZuJucePreset on the fixture's processor
 * and follow its order of calls: captureFromProcessor before writeFile, and parseFile then
 * readFile before applyToProcessor. Where an action must be refused, the config home is
 * snapshotted before and compared after, to show nothing on disk changed.
 */
#include "ZuFolderSnapshot.h"
#include "ZuPresetNameCases.h"
#include "ZuPresetTestSupport.h"

#include <core/presets/ZuPresetEntryActions.h>

#include <cmath>

using zu::test::PresetTest;

namespace
{
/** A file's attribute text, as written. */
juce::String parameterText (const juce::File& file, const juce::String& idText)
{
    // A missing or unparseable file gives a null document here.
    auto xml = juce::XmlDocument::parse (file);
    // Each marker differs from any real attribute value, so a failed expectation shows which level
    // was absent: the document, the Parameters element, or the attribute itself.
    if (xml == nullptr)
        return "<no document>";

    // Only the first Parameters child is looked at; getStringAttribute returns the fallback when
    // the id is not an attribute of it.
    auto* parameters = xml->getChildByName ("Parameters");
    return parameters != nullptr ? parameters->getStringAttribute (idText, "<missing>") : "<no Parameters>";
}

/** A small preset document around some Parameters attributes. */
juce::String presetDocument (const juce::String& parameterAttributes, const juce::String& root = "TovianAudioPreset", const juce::String& extra = {})
{
    // Always FileVersion 3 with a fixed registry path and version; the root argument lets a case
    // use another or lower-case root element, and extra is placed after Parameters, before the
    // closing tag.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " RegistryPath=\"ZuTest_1\" Version=\"1.2.3.4\" FileVersion=\"3\">\n"
           + "  <Parameters " + parameterAttributes + "/>\n" + extra + "</" + root + ">\n";
}
} // namespace

//==============================================================================
TEST (ZuJucePresetNames, EveryCharacterIsKeptAsCodesAndReadsBack)
{
    struct Case
    {
        const char* name;
        const char* escaped;
    };
    // Each row is a name and its expected stem. Tracing the first: '/' is byte 0x2F and becomes
    // "&2F", ':' becomes "&3A", '?' becomes "&3F", while letters and the space are kept. A
    // character outside ASCII becomes one upper-case code per UTF-8 byte, so a three-byte
    // character takes nine bytes of stem.
    const Case cases[] = {
        { "A/B: test?", "A&2FB&3A test&3F" },
        { "/\\<>|:*?\"()", "&2F&5C&3C&3E&7C&3A&2A&3F&22&28&29" },
        { "Keep _-.,&+%!", "Keep _-.,&+%!" },
        { "Caf\xc3\xa9 #1", "Caf&C3&A9 &231" },
        { "B\xc3\xa4sse", "B&C3&A4sse" },
        { "Basse", "Basse" },
        { "\xe9\x9f\xb3\xe8\x89\xb2", "&E9&9F&B3&E8&89&B2" }, // CJK
        { "\xf0\x9f\x8e\xb9 Keys", "&F0&9F&8E&B9 Keys" }, // an emoji
        { "\xd0\x91\xd0\xb0\xd1\x81", "&D0&91&D0&B0&D1&81" }, // Cyrillic
        { "###", "&23&23&23" },
        { "tab\there~", "tab&09here&7E" },
        { "Mixed Case", "Mixed Case" },
        { "&C3 and \xc3\xa9", "&C3 and &C3&A9" },
        { "#;=@[]^`{}~$'", "&23&3B&3D&40&5B&5D&5E&60&7B&7D&7E&24&27" },
    };

    for (auto& c : cases)
    {
        // SCOPED_TRACE labels every failure in this pass with the raw name, so a table row can be
        // found.
        SCOPED_TRACE (c.name);
        const auto name = juce::String::fromUTF8 (c.name);
        EXPECT_EQ (escapePresetName (name), c.escaped);
        // An escaped stem holds only kept characters: '&' and upper-case hex digits are themselves
        // kept, so escaping again changes nothing.
        EXPECT_EQ (escapePresetName (c.escaped), c.escaped) << "an escaped name escapes to itself";
        // In the "&C3 and" row the leading "&C3" is followed by a space, which makes no complete
        // UTF-8 sequence, so it reads back as text while the later pair of codes decodes.
        EXPECT_EQ (unescapePresetName (c.escaped), name) << "and reads back whole";
    }

    // Names that differ only by an accent, or by what was dropped, stay apart.
    EXPECT_NE (escapePresetName (juce::String::fromUTF8 ("B\xc3\xa4sse")), escapePresetName ("Bsse"));
    // Two names that differ only in one multi-byte character differ in at least one code byte, so
    // their stems differ.
    EXPECT_NE (escapePresetName (juce::String::fromUTF8 ("Caf\xc3\xa9")), escapePresetName (juce::String::fromUTF8 ("Caf\xc3\xa8")));
    // '~' is not kept and escapes to "&7E", so the tilde cannot vanish and merge the two names.
    EXPECT_NE (escapePresetName ("~root"), escapePresetName ("root"));
}

TEST (ZuJucePresetNames, FileNamesOfTheEarlierMappingReadAsBefore)
{
    // What the earlier mapping wrote (only kept characters and the eleven
    // codes) reads as it always did; a code that stands for a kept character,
    // a lower-case one or a cut-off or ill-formed UTF-8 sequence is text.
    struct Case
    {
        const char* stem;
        const char* reads;
    };
    // Each row is a stem on disk and the name it must read as; the same stem must escape to
    // itself, so an existing file keeps its name on the next save.
    const Case cases[] = {
        { "Bsse", "Bsse" },
        { "Caf 1", "Caf 1" },
        { "A&2FB&3A test&3F", "A/B: test?" },
        { "x%2Fy", "x/y" },
        { "x&2fy", "x&2fy" },
        { "x&41y", "x&41y" },
        { "&26", "&26" },
        { "50%25 & 50%", "50%25 & 50%" },
        { "Rock & Roll", "Rock & Roll" },
        { "&C3", "&C3" },
        { "&C3&41", "&C3&41" },
        { "&E2&82", "&E2&82" },
        { "&C0&AF", "&C0&AF" }, // overlong
        { "&ED&A0&80", "&ED&A0&80" }, // a surrogate
        { "&F4&90&80&80", "&F4&90&80&80" }, // past U+10FFFF
        { "&00", "&00" },
        { "&", "&" },
        { "&2", "&2" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stem);
        // Per the rows: upper-case codes of characters that are not kept decode, "%2F" also reads
        // as a slash, and a lower-case code, a code for a kept character, a lone '&', a cut-off
        // code or an ill-formed, overlong, surrogate or out-of-range byte sequence all stay as
        // text.
        EXPECT_EQ (unescapePresetName (c.stem), juce::String::fromUTF8 (c.reads));
        EXPECT_EQ (escapePresetName (c.stem), c.stem) << "and the file keeps its name";
    }
}

TEST (ZuJucePresetNames, UsableNames)
{
    struct Case
    {
        const char* name;
        bool usable;
    };
    // A leading dot makes a name unusable, as does the empty name; " .x" begins with a space, not
    // a dot, and passes.
    const Case cases[] = {
        { "Init", true },
        { "A/B", true },
        { "\xc3\xa9\xc3\xa9", true },
        { "#", true },
        { "\xd0\x91\xd0\xb0\xd1\x81", true },
        { " .x", true },
        { "...but", false },
        { "", false },
        { ".", false },
        { "..", false },
        { ".hidden", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (isUsablePresetName (juce::String::fromUTF8 (c.name)), c.usable);
    }
}

TEST (ZuJucePresetNames, ACodeThatIsNoCharacterIsKeptApartAndRefused)
{
    // What a host's UTF-16 program name or a stored state can carry: lone
    // surrogates, which no file name can hold as given.
    const auto withCode = [] (const char* before, juce::juce_wchar code, const char* after) {
        // Builds a name holding one lone surrogate between the two ASCII parts.
        return zu::test::withLoneSurrogate (before, code) + after;
    };
    struct Case
    {
        juce::String name;
        const char* escaped;
        const char* without; // the name with the code taken out
    };
    // Each lone surrogate is written as three codes, the bytes UTF-8 would give its value, so it
    // keeps a visible place in the stem.
    const Case cases[] = {
        { withCode ("A", 0xD800, ""), "A&ED&A0&80", "A" },
        { withCode ("A", 0xDC00, ""), "A&ED&B0&80", "A" },
        { withCode ("", 0xDBFF, "x"), "&ED&AF&BFx", "x" },
        { withCode ("Lead ", 0xDFFF, " 2"), "Lead &ED&BF&BF 2", "Lead  2" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.escaped);
        EXPECT_EQ (escapePresetName (c.name), c.escaped);
        EXPECT_EQ (escapePresetName (c.escaped), c.escaped);
        // Because the surrogate leaves codes behind, the name can never land on the file of the
        // same name without it.
        EXPECT_NE (escapePresetName (c.name), escapePresetName (c.without)) << "never the form of the name without it";
        // It can be escaped, yet such a name is still refused as a preset name.
        EXPECT_FALSE (isUsablePresetName (c.name));
        EXPECT_TRUE (isUsablePresetName (c.without));
        EXPECT_TRUE (getNewPresetNameProblem (c.name, false).endsWith (" cannot be the name of a preset"));
        // quotedPresetName is what a message shows; every character it yields is checked to be
        // outside the surrogate range.
        for (auto shown : quotedPresetName (c.name))
            EXPECT_FALSE (shown >= 0xD800 && shown <= 0xDFFF) << "a message shows no code that is no character";
    }
}

TEST (ZuJucePresetNames, ANulFromMalformedTextIsRefusedNotDropped)
{
    // JUCE reads the overlong bytes C0 80 as a NUL inside the text; escaped,
    // the NUL would vanish and leave "A", another preset's name.
    const char bytes[] = { '\xc0', '\x80', 'A' };
    const auto name = juce::String::fromUTF8 (bytes, (int) sizeof (bytes));
    // Guards the premise: the decoded text holds a NUL, or at least more than the single 'A',
    // before the refusals below are checked.
    ASSERT_TRUE (name.containsChar (0) || name.length() > 1) << "the NUL is in the text";

    EXPECT_FALSE (isUsablePresetName (name));
    // -1 means no match, so this name is never taken for the listed preset "A".
    EXPECT_EQ (findPresetIndex ({ "A" }, name), -1);
    EXPECT_TRUE (getNewPresetNameProblem (name, false).endsWith (" cannot be the name of a preset"));
    // The quoted form for messages carries no NUL either.
    EXPECT_FALSE (quotedPresetName (name).containsChar (0));
}

TEST (ZuJucePresetNames, TheLimitCountsTheBytesOfTheEscapedName)
{
    // 251 bytes: with ".zup" a name the file system takes, but not the
    // temporary file of a save beside it.
    for (const auto& unit : zu::test::presetNameUnits)
        for (const int total : { maxPresetNameBytes - 1, maxPresetNameBytes, maxPresetNameBytes + 1, 251 })
        {
            SCOPED_TRACE (std::string (unit.label) + ", " + std::to_string (total) + " bytes");
            // presetNameOfBytes builds a name of the given unit whose escaped form has exactly
            // total bytes, which the assertion below checks before anything depends on it.
            const auto name = zu::test::presetNameOfBytes (unit, total);
            ASSERT_EQ ((int) escapePresetName (name).getNumBytesAsUTF8(), total);

            // The limit is inclusive: the limit itself fits, one byte more does not.
            const bool fits = total <= maxPresetNameBytes;
            EXPECT_EQ (fitsPresetNameLimit (name), fits);
            EXPECT_EQ (fitsPresetNameLimit (escapePresetName (name)), fits) << "the escaped form counts the same";
            // With false, an empty problem text means the name may be used, so it must be empty
            // exactly when the name fits.
            EXPECT_EQ (getNewPresetNameProblem (name, false).isEmpty(), fits);
            if (! fits)
            {
                // Passing true switches the too-long message to the wording for a folder.
                EXPECT_EQ (getNewPresetNameProblem (name, true), quotedPresetName (name) + " is too long for the name of a folder");
            }
        }

    // Characters written as codes count as their codes: 26 CJK characters fit, 27 do not.
    const auto cjk = juce::String::fromUTF8 ("\xe9\x9f\xb3");
    // Each such character is three UTF-8 bytes and so nine escaped bytes: 26 × 9 = 234 fits, 27 ×
    // 9 = 243 does not.
    EXPECT_TRUE (fitsPresetNameLimit (juce::String::repeatedString (cjk, 26)));
    EXPECT_FALSE (fitsPresetNameLimit (juce::String::repeatedString (cjk, 27)));
    // A slash escapes to three bytes: 79 × 3 = 237 fits and 80 × 3 = 240 does not, so the limit
    // lies between 237 and 239 bytes.
    EXPECT_TRUE (fitsPresetNameLimit (juce::String::repeatedString ("/", 79)));
    EXPECT_FALSE (fitsPresetNameLimit (juce::String::repeatedString ("/", 80)));
    // A 60-character name is shown as its first 40 characters followed by "..." inside the quotes.
    EXPECT_EQ (quotedPresetName (juce::String::repeatedString ("ab", 30)), "\"" + juce::String::repeatedString ("ab", 20) + "...\"");
}

//==============================================================================
TEST_F (PresetTest, ExactFileTextForTheFirstPlugInsParameters)
{
    // An empty folder puts the file straight in the user root, as the expected path below shows.
    ZuJucePreset preset (processor.get(), {}, "Init");
    ASSERT_TRUE (preset.captureFromProcessor());
    ASSERT_TRUE (preset.writeFile());

    const auto file = userRoot().getChildFile ("Init.zup");
    ASSERT_EQ (preset.getFile(), file);

    // The whole file, byte for byte: CRLF line ends, FileVersion 1, attributes in parameter order,
    // exact values short and others at full precision, and empty SpecificData and Tags elements.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<TovianAudioPreset RegistryPath=\"ZuTest_1\" Version=\"1.2.3.4\" FileVersion=\"1\">\r\n"
        "  <Parameters Routing=\"0.098999999463558197021\" TimecodeFramerate=\"0.0060000000521540641785\"\r\n"
        "              ParamMapVersion=\"0.0010000000474974513054\" Bypass=\"0\" AudioThru=\"0\"\r\n"
        "              Gain=\"0.5\"/>\r\n"
        "  <SpecificData/>\r\n"
        "  <Tags></Tags>\r\n"
        "</TovianAudioPreset>\r\n";
    EXPECT_EQ (file.loadFileAsString(), expected);
    // A successful write also renames the current program to the preset's name.
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), "Init");
}

TEST_F (PresetTest, NumbersAreWrittenShortAndReadBackExactly)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Exactly representable values are written short; 0.1f and 1e-5f are not exact in binary, so
    // their text carries 20 significant digits so they read back to the same float.
    const Case cases[] = {
        { 0.5f, "0.5" },
        { 0.25f, "0.25" },
        { 1.0f, "1" },
        { 0.0f, "0" },
        { 0.1f, "0.10000000149011611938" },
        { 1.0e-5f, "9.9999997473787516356e-06" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ASSERT_TRUE (savePreset ({}, "Number", c.value));

        const auto file = userRoot().getChildFile ("Number.zup");
        EXPECT_EQ (parameterText (file, "Gain"), c.text);

        ZuJucePreset preset (processor.get(), {}, "Number");
        auto xml = preset.parseFile();
        ASSERT_TRUE (preset.readFile (xml.get()));
        // Index 5 is Gain, the sixth attribute of the written order; the comparison is exact, not
        // approximate.
        EXPECT_EQ (preset.getParamSnapshot()[5].value, c.value);
        EXPECT_EQ (preset.getFileValues()[5].value, c.value);
    }
}

TEST_F (PresetTest, ReadAcceptsLowerCaseRootAndDefaultsMissingAttributes)
{
    // Lower-case root; the attribute that matches no parameter is ignored.
    writeText (userRoot().getChildFile ("Lower.zup"), presetDocument ("Gain=\"0.25\" Unknown=\"0.7\"", "tovianaudiopreset"));

    ZuJucePreset preset (processor.get(), {}, "Lower");
    auto xml = preset.parseFile();
    ASSERT_TRUE (preset.readFile (xml.get()));
    EXPECT_TRUE (preset.isLoaded());
    // The version comes from the document read (3), not from what a write would set.
    EXPECT_EQ (preset.getFileVersion(), 3);

    EXPECT_EQ (preset.getParamSnapshot()[5].value, 0.25f);
    EXPECT_EQ (preset.getFileValues()[5].value, 0.25f);
    // An attribute absent from the file leaves the parameter's default in the snapshot and -1 in
    // the file values, which marks "not in the file".
    for (int id = 0; id < 5; ++id)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (preset.getParamSnapshot()[id].value, processor->getParameterRecord (id).defaultValue);
        EXPECT_EQ (preset.getFileValues()[id].value, -1.0f);
    }
}

TEST_F (PresetTest, ValuesThatAreNotNumbersAreRefusedAndOthersClamped)
{
    writeText (userRoot().getChildFile ("Odd.zup"),
               presetDocument ("Routing=\"abc\" TimecodeFramerate=\"inf\" Bypass=\"1.5\" AudioThru=\"-3\" Gain=\"nan\""));

    ZuJucePreset preset (processor.get(), {}, "Odd");
    auto xml = preset.parseFile();
    ASSERT_TRUE (preset.readFile (xml.get()));

    const auto& values = preset.getParamSnapshot();
    const auto& fileValues = preset.getFileValues();
    // Text that is no finite number ("abc", "inf", "nan") is refused: the default goes to the
    // snapshot and -1 to the file values.
    EXPECT_EQ (values[0].value, 0.099f);
    EXPECT_EQ (fileValues[0].value, -1.0f);
    EXPECT_EQ (values[1].value, 0.006f);
    EXPECT_EQ (fileValues[1].value, -1.0f);
    // Finite numbers out of range are clamped to 0..1: 1.5 becomes 1 and -3 becomes 0.
    EXPECT_EQ (values[3].value, 1.0f);
    EXPECT_EQ (values[4].value, 0.0f);
    EXPECT_EQ (values[5].value, 0.5f);
    EXPECT_EQ (fileValues[5].value, -1.0f);

    ASSERT_TRUE (preset.applyToProcessor());
    for (int id = 0; id < 6; ++id)
    {
        SCOPED_TRACE (id);
        const float v = processor->getParameterRecord (id).value;
        // After apply every parameter is finite and inside 0..1, whatever the file held.
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    }
}

TEST_F (PresetTest, BrokenFilesAreRefusedAndChangeNothing)
{
    const auto good = userRoot().getChildFile ("Good.zup");
    writeText (good, presetDocument ("Gain=\"0.25\"", "TovianAudioPreset", "  <Tags>warm</Tags>\n"));

    // One preset object is reused across every case, so a failed read is checked against the state
    // it held before.
    auto preset = std::make_unique<ZuJucePreset> (processor.get(), juce::String(), "Good");
    auto xml = preset->parseFile();
    ASSERT_TRUE (preset->readFile (xml.get()));
    ASSERT_TRUE (preset->applyToProcessor());
    ASSERT_EQ (processor->getParameterRecord (5).value, 0.25f);

    const auto complete = presetDocument ("Gain=\"0.75\"");
    // Complete documents, nested around the element cap.
    const auto nested = [] (int depth) {
        return presetDocument ("Gain=\"0.75\"", "TovianAudioPreset", "<SpecificData>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth) + "</SpecificData>\n");
    };

    struct Case
    {
        const char* name;
        juce::String text;
        bool exists;
    };
    const Case cases[] = {
        { "missing", {}, false },
        { "empty", {}, true },
        { "truncated", complete.substring (0, complete.length() / 2), true },
        { "not XML", "Gain = 0.75", true },
        { "other root", presetDocument ("Gain=\"0.75\"", "MYPLUGINSETTINGS"), true },
        { "entity definitions", "<!DOCTYPE x [<!ENTITY e \"0.75\">]>\n" + presetDocument ("Gain=\"&e;\""), true },
        { "more elements than the cap", nested (600), true },
        { "incomplete character reference", "<TovianAudioPreset><Tags>&#x41", true },
        { "character reference without digits", presetDocument ("Gain=\"&#;0.75\""), true },
        { "processing instruction inside", "<TovianAudioPreset><Tags><?x?>warm</Tags></TovianAudioPreset>", true },
        { "entity name that is markup", "<TovianAudioPreset><Tags>&<a><a>x;</Tags></TovianAudioPreset>", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reloads the good file before each case so the state that must survive is always Gain
        // 0.25 and the tag "warm".
        preset->setPath (processor.get(), {}, "Good");
        ASSERT_TRUE (preset->readFile (preset->parseFile().get()));

        const auto file = userRoot().getChildFile ("Broken.zup");
        // Deleted first so the "missing" case really has no file; the "empty" case then writes an
        // empty text.
        file.deleteFile();
        if (c.exists)
            writeText (file, c.text);

        // setName only retargets the file; loaded values, tags and the processor must stay as they
        // were when the read fails.
        preset->setName ("Broken");
        auto brokenXml = preset->parseFile();
        EXPECT_FALSE (preset->readFile (brokenXml.get()));
        EXPECT_FALSE (preset->isLoaded());
        EXPECT_EQ (preset->getParamSnapshot()[5].value, 0.25f);
        EXPECT_EQ (preset->getTags(), juce::StringArray ("warm"));
        // After a failed read the preset counts as not loaded, so apply refuses and the processor
        // keeps 0.25.
        EXPECT_FALSE (preset->applyToProcessor());
        EXPECT_EQ (processor->getParameterRecord (5).value, 0.25f);
    }

    EXPECT_NE (ZuJucePreset::parseDocument (nested (500).toRawUTF8(), nested (500).getNumBytesAsUTF8()), nullptr);

    // Not UTF-8.
    const char invalid[] = "<TovianAudioPreset><Parameters Gain=\"\xff\xfe\"/></TovianAudioPreset>";
    // sizeof - 1 leaves out the terminator; the two bytes in the attribute are not valid UTF-8, so
    // parsing yields null.
    EXPECT_EQ (ZuJucePreset::parseDocument (invalid, sizeof (invalid) - 1), nullptr);
}

TEST_F (PresetTest, TagsRoundTripAndEmptyTokensAreNoTags)
{
    ZuJucePreset preset (processor.get(), {}, "Tagged");
    // The empty tag, the embedded quotes and the markup characters probe how tags are written and
    // split.
    preset.setTags ({ "drums", "big room", "", "say \"hi\"", "R&B<>" });
    ASSERT_TRUE (preset.captureFromProcessor());
    ASSERT_TRUE (preset.writeFile());

    auto xml = juce::XmlDocument::parse (preset.getFile());
    ASSERT_NE (xml, nullptr);
    // Written form: tags separated by spaces, a tag with a space quoted, the empty tag dropped and
    // inner quote marks removed; the XML writer escapes '&' and '<>', which getAllSubText returns
    // decoded.
    EXPECT_EQ (xml->getChildByName ("Tags")->getAllSubText(), "drums \"big room\" \"say hi\" R&B<>");

    ZuJucePreset readBack (processor.get(), {}, "Tagged");
    ASSERT_TRUE (readBack.readFile (readBack.parseFile().get()));
    EXPECT_EQ (readBack.getTags(), juce::StringArray ({ "drums", "big room", "say hi", "R&B<>" }));

    writeText (userRoot().getChildFile ("Hand.zup"),
               presetDocument ("", "TovianAudioPreset", "  <Tags>  a\t\tb \r\n \"c  d\" \"\"  &#69;&#x46;</Tags>\n"));
    ZuJucePreset hand (processor.get(), {}, "Hand");
    ASSERT_TRUE (hand.readFile (hand.parseFile().get()));
    EXPECT_EQ (hand.getTags(), juce::StringArray ({ "a", "b", "c  d", "EF" }));
}

TEST_F (PresetTest, WritesOnlyAfterCaptureAndLeavesNoTemporaryFile)
{
    // The fixture starts with no user root at all.
    ASSERT_FALSE (userRoot().exists());

    ZuJucePreset preset (processor.get(), "Bank", "Init");
    EXPECT_FALSE (preset.writeFile()) << "never captured";
    // A refused write creates no folder under the config home.
    EXPECT_FALSE (configHome().getChildFile ("Tovian Audio").exists());

    processor->setParam (5, 0.75f, true);
    ASSERT_TRUE (preset.captureFromProcessor());
    // The write creates both the user root and the "Bank" folder on demand.
    ASSERT_TRUE (preset.writeFile()) << "the missing user root and folder are created";
    EXPECT_EQ (preset.getFileValues()[5].value, 0.75f);

    processor->setParam (5, 0.125f, true);
    ASSERT_TRUE (preset.captureFromProcessor());
    ASSERT_TRUE (preset.writeFile()) << "a second write replaces the file";

    // Only the folder and one file remain: the second save replaced the first and left no
    // temporary file.
    EXPECT_EQ (listTree (userRoot()), juce::StringArray ({ "Bank", "Bank/Init.zup" }));
    EXPECT_EQ (parameterText (preset.getFile(), "Gain"), "0.125");
    EXPECT_FALSE (log.hasError());
}

TEST_F (PresetTest, FailedWriteKeepsTheProgramNameAndLogsAnError)
{
    processor->changeProgramName (0, "Before");

    // A folder with content in the way of the file: the final move cannot replace it.
    writeText (userRoot().getChildFile ("Blocked.zup/inside"), "x");

    ZuJucePreset preset (processor.get(), {}, "Blocked");
    ASSERT_TRUE (preset.captureFromProcessor());
    // A folder holding a file cannot be replaced by the final move, so the write fails, is logged,
    // and the program keeps its earlier name.
    EXPECT_FALSE (preset.writeFile());
    EXPECT_FALSE (preset.isWritten());
    EXPECT_TRUE (log.hasError());
    EXPECT_EQ (processor->getProgramName (0), "Before");
    EXPECT_EQ (listTree (userRoot()), juce::StringArray ({ "Blocked.zup", "Blocked.zup/inside" })) << "no temporary file is left";
}

TEST_F (PresetTest, AFolderWhereThePresetFileGoesIsNeverReplaced)
{
    processor->changeProgramName (0, "Before");

    // An empty folder of the file's name: the one a plain replace would delete.
    ASSERT_TRUE (userRoot().getChildFile ("User/Dir.zup").createDirectory().wasOk());
    // The snapshot records everything under the config home, so any file created, deleted or
    // changed shows in the comparison.
    const auto before = zu::test::snapshot (configHome());

    auto preset = std::make_unique<ZuJucePreset> (processor.get(), "User", "Dir");
    // Only a file counts as existing; a folder of the same name does not.
    EXPECT_FALSE (preset->fileExists()) << "a folder is no preset to be asked about";
    // The problem is known before any write is tried, from the state of the disk alone.
    EXPECT_EQ (preset->getWriteProblem(), "the folder \"Dir.zup\" is in the way of the preset \"Dir\"");
    ASSERT_TRUE (preset->captureFromProcessor());
    EXPECT_FALSE (preset->writeFile());
    EXPECT_TRUE (log.hasError());
    EXPECT_EQ (zu::test::snapshot (configHome()), before);
    EXPECT_EQ (processor->getProgramName (0), "Before");
    // The folder is not listed among the presets.
    EXPECT_TRUE (listPresetFiles (processor.get(), "User").isEmpty()) << "and it never lists as a preset";
}

TEST_F (PresetTest, ANameWithALoneSurrogateReachesNoOtherPresetsFile)
{
    // A real preset "A" with Gain 0.25 is saved first, and the processor then moved to 0.75, so
    // any action that reached "A" would show.
    ASSERT_TRUE (savePreset ("User", "A", 0.25f));
    processor->setParam (5, 0.75f, true);
    processor->changeProgramName (0, "Before");
    const auto name = zu::test::withLoneSurrogate ("A");
    const auto before = zu::test::snapshot (configHome());

    auto preset = std::make_unique<ZuJucePreset> (processor.get(), "User", name);
    // An unusable name resolves to no file at all, which is why existence, parsing and writing all
    // fail below.
    EXPECT_EQ (preset->getFile(), juce::File());
    EXPECT_FALSE (preset->fileExists());
    EXPECT_EQ (preset->parseFile(), nullptr);
    EXPECT_EQ (preset->getWriteProblem(), juce::String::fromUTF8 ("\"A\xef\xbf\xbd\" cannot be the name of a preset"));
    ASSERT_TRUE (preset->captureFromProcessor());
    EXPECT_FALSE (preset->writeFile());
    EXPECT_TRUE (log.hasError());

    // Loading, choosing and making by that name never reach "A".
    processor->loadPreset ("User", name);
    // Loading by that name changes nothing: Gain stays at 0.75, not the 0.25 stored in "A".
    EXPECT_FLOAT_EQ (processor->getParameterRecord (5).value, 0.75f);
    EXPECT_EQ (findPresetIndex (listPresetFiles (processor.get(), "User"), name), -1);
    EXPECT_FALSE (createPresetFolder (processor.get(), name));
    EXPECT_FALSE (createPresetFolder (processor.get(), zu::test::withLoneSurrogate ("User")));
    // Rename, move and folder rename each return a result whose message names the refusal.
    for (const auto& result : { renameListedPreset (processor.get(), "User", "A", name),
                                moveListedPreset (processor.get(), "User", "A", zu::test::withLoneSurrogate ("User")),
                                renameListedFolder (processor.get(), "User", name) })
        EXPECT_TRUE (result.message.contains ("cannot be the name of a")) << result.message;

    EXPECT_EQ (zu::test::snapshot (configHome()), before);
}

TEST_F (PresetTest, ANameAtTheLimitSavesEveryTimeAndOnePastItNever)
{
    // The temporary file's random part is up to 8 hex digits long: at the
    // limit every save fits, one byte more and most saves would not.
    for (const auto& unit : zu::test::presetNameUnits)
    {
        SCOPED_TRACE (unit.label);
        const auto atLimit = zu::test::presetNameOfBytes (unit, maxPresetNameBytes);
        // Twenty saves draw twenty random temporary names; each must fit beside the name at the
        // limit.
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE (savePreset ("User", atLimit, (float) i / 20.0f)) << "save " << i;
        EXPECT_FALSE (log.hasError());
        EXPECT_GE (listPresetFiles (processor.get(), "User").indexOf (atLimit), 0);

        const auto pastLimit = zu::test::presetNameOfBytes (unit, maxPresetNameBytes + 1);
        const auto before = zu::test::snapshot (configHome());
        EXPECT_FALSE (savePreset ("User", pastLimit, 0.5f));
        EXPECT_TRUE (log.hasError());
        EXPECT_EQ (zu::test::snapshot (configHome()), before);
        // The log is cleared so the next unit's error checks see only its own saves.
        log.lines.clear();
    }
}

TEST_F (PresetTest, AFileMadeByHandIsHeldToTheLimitByItsOwnName)
{
    // 100 accented letters: 200 bytes on disk as made by hand, 600 escaped.
    const auto name = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 100);
    // Written by hand with the raw name, not the escaped stem: 200 bytes on disk.
    const auto handMade = userRoot().getChildFile ("User").getChildFile (name + ".zup");
    writeText (handMade, "<TovianAudioPreset/>");
    // Escaped, each two-byte character takes six bytes, 600 in all, far past the limit.
    ASSERT_FALSE (fitsPresetNameLimit (name));

    // Saving over it works as it always did: the temporary file is made from its name.
    auto preset = std::make_unique<ZuJucePreset> (processor.get(), "User", name);
    ASSERT_EQ (preset->getFile(), handMade);
    // A preset whose file already exists is held to the limit by that file's own name, so this one
    // fits.
    EXPECT_TRUE (preset->fitsNameLimit());
    EXPECT_EQ (preset->getWriteProblem(), "");
    const auto before = zu::test::snapshot (configHome());
    ASSERT_TRUE (preset->captureFromProcessor());
    ASSERT_TRUE (preset->writeFile());
    // Exactly one path changed, the hand-made file: the temporary file was moved into place and
    // nothing else was left.
    const auto changed = zu::test::addedOrChanged (before, zu::test::snapshot (configHome()));
    ASSERT_EQ (changed.size(), 1u);
    EXPECT_EQ (changed.begin()->first, handMade.getRelativePathFrom (configHome()).toStdString());

    // A new preset of that name in another folder would be written escaped: too long.
    preset->setPath (processor.get(), "Other", name);
    // In another folder no file exists, so the escaped stem is what counts, and it is too long.
    EXPECT_FALSE (preset->fitsNameLimit());
    EXPECT_TRUE (preset->getWriteProblem().endsWith (" is too long for the name of a preset"));
}

TEST_F (PresetTest, UnusableNamesNeverResolveToTheRootOrItsParent)
{
    processor->changeProgramName (0, "Before");
    ASSERT_TRUE (userRoot().createDirectory().wasOk());
    // The listing of the root's parent is compared at the end, so no case may escape upward.
    const auto parentBefore = listTree (userRoot().getParentDirectory());

    struct Case
    {
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        { "..", "x" },
        { ".", "x" },
        { ".git", "x" },
        { "", "..." },
        { "", ".." },
        { "", "" },
        { "Bank", ".hidden" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.folder) + " / " + c.name);
        // Cleared per case, so each hasError check sees only this case's failed write.
        log.lines.clear();
        auto preset = std::make_unique<ZuJucePreset> (processor.get(), juce::String::fromUTF8 (c.folder), juce::String::fromUTF8 (c.name));
        EXPECT_EQ (preset->getFile(), juce::File());
        EXPECT_FALSE (preset->fileExists());
        EXPECT_EQ (preset->parseFile(), nullptr);

        ASSERT_TRUE (preset->captureFromProcessor());
        EXPECT_FALSE (preset->writeFile());
        EXPECT_TRUE (log.hasError());
        EXPECT_EQ (processor->getProgramName (0), "Before");
    }

    EXPECT_EQ (listTree (userRoot().getParentDirectory()), parentBefore);
}

TEST_F (PresetTest, ApplySetsValuesExceptExcludedOnesAndNamesTheProgram)
{
    // The file is written under the escaped stem of "A/B" ('/' as "&2F"), which the preset must
    // find.
    writeText (userRoot().getChildFile ("A&2FB.zup"), presetDocument ("Routing=\"0.5\" Bypass=\"1\" Gain=\"0.25\""));

    ZuJucePreset preset (processor.get(), {}, "A/B");
    // Apply refuses until a file has been read.
    EXPECT_FALSE (preset.applyToProcessor()) << "not read yet";
    ASSERT_TRUE (preset.readFile (preset.parseFile().get()));
    ASSERT_TRUE (preset.applyToProcessor());
    EXPECT_TRUE (preset.isApplied());

    // The file holds Routing 0.5, but apply skips it and the instance keeps its default.
    EXPECT_EQ (processor->getParameterRecord (0).value, 0.099f) << "Routing stays with the instance";
    EXPECT_EQ (processor->getParameterRecord (3).value, 1.0f);
    EXPECT_EQ (processor->getParameterRecord (5).value, 0.25f);
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), "A/B");
    // The processor also keeps the values that were applied from the preset.
    EXPECT_EQ (processor->getLoadedValues()[5].value, 0.25f);
}

namespace
{
/** A product that keeps data of its own in presets. */
struct DataProcessor : ZuTestProcessor
{
    // Hands the product data out as raw UTF-8 bytes, without a terminator.
    void getSpecificData (juce::MemoryBlock& block) override { block.append (data.toRawUTF8(), data.getNumBytesAsUTF8()); }
    void setSpecificData (const void* bytes, int size) override { received = juce::String::fromUTF8 (static_cast<const char*> (bytes), size); }

    juce::String data;
    // Starts with a marker so a test can tell "handed empty data" (empty string) from "never
    // called" (marker kept).
    juce::String received = "<nothing>";
};
} // namespace

TEST_F (PresetTest, ProductDataTravelsInSpecificData)
{
    auto product = std::make_unique<DataProcessor>();
    product->data = "<Product mode=\"2\"><Item/></Product>";

    ZuJucePreset written (product.get(), {}, "Data");
    ASSERT_TRUE (written.captureFromProcessor());
    ASSERT_TRUE (written.writeFile());

    ZuJucePreset preset (product.get(), {}, "Data");
    ASSERT_TRUE (preset.readFile (preset.parseFile().get()));
    ASSERT_TRUE (preset.applyToProcessor());
    auto received = juce::XmlDocument::parse (product->received);
    ASSERT_NE (received, nullptr);
    // Compared as XML structures, with attribute order counting, rather than as raw text.
    EXPECT_TRUE (received->isEquivalentTo (juce::XmlDocument::parse (product->data).get(), false));

    // A file without product data hands over none, not the last file's.
    writeText (userRoot().getChildFile ("Plain.zup"), presetDocument ("Gain=\"0.5\""));
    preset.setPath (product.get(), {}, "Plain");
    ASSERT_TRUE (preset.readFile (preset.parseFile().get()));
    // The plain file has no SpecificData content, so nothing from the earlier "Data" read carries
    // over.
    EXPECT_TRUE (preset.getProductData().isEmpty());
    ASSERT_TRUE (preset.applyToProcessor());
    // Empty rather than the marker: apply did call setSpecificData, with no bytes, and did not
    // resend the earlier file's data.
    EXPECT_EQ (product->received, "");
}

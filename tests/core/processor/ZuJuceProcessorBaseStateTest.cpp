/*
 * Checks how the processor base saves and restores its state. The blob is a four-byte tag, a
 * little-endian text length, the settings XML, a zero byte and then the product's own bytes. The
 * tests cover how malformed blobs are refused, how parameter map versions are upgraded or kept,
 * and how stored defaults, start-up and preset files shape what an instance holds. StateProcessor
 * overrides the product hooks so each test sees what the base hands to the product, while
 * LogCapture and WarningCapture record what it reports. makeBlob and textOf build and read blobs
 * by hand, and every test starts and ends with the stored persistent map version removed so that
 * none leaks into the next test.
 */
#include "ZuTestProcessor.h"
#include "ZuTestWait.h"

#include <core/processor/ZuJuceUndoableAction.h>
#include <core/system/ZuRegistry.h>

#include <gtest/gtest.h>

namespace
{
// Parameter ids of the test product as these tests use them; 9005 and 9009 are persistent
// parameters, whose values the base keeps in the settings store rather than in a saved state.
constexpr int routingId = 0;
constexpr int mapVersionId = 2;
constexpr int bypassId = 3;
constexpr int audioThruId = 4;
constexpr int gainId = 5;
constexpr int persistentMapVersionId = 9005;
constexpr int dummyPersistentId = 9009;

/** The test product with product data, product attributes and map versions of its own. */
class StateProcessor : public ZuTestProcessor
{
public:
    // These bytes end up after the zero byte of the blob, unframed, so they run to the end of the
    // block (the byte-by-byte test ends in "PRODUCT").
    void getSpecificData (juce::MemoryBlock& block) override { block.append (productData.getData(), productData.getSize()); }
    void setSpecificData (const void* data, int size) override
    {
        // Keeps a copy and counts calls, so a test can prove that a refused state never reached
        // the product.
        receivedData.replaceAll (data, (size_t) size);
        ++setSpecificDataCalls;
    }
    void writeExtraState (juce::XmlElement& xml) override
    {
        // The attribute is written only when there is something to write, and it lands on the root
        // element, escaped like any XML attribute ("x&y" becomes "x&amp;y").
        if (extra.isNotEmpty())
            xml.setAttribute ("EXTRA", extra);
    }
    void readExtraState (const juce::XmlElement& xml) override
    {
        readExtra = xml.getStringAttribute ("EXTRA");
        // Counted for the same reason as setSpecificData: a malformed state must not get this far.
        ++readExtraCalls;
    }
    // Returning a settable version lets a test pretend the code is newer or older than the map a
    // state was saved with.
    int getParamMapVersion() override { return mapVersion; }
    int getPersistentParamMapVersion() override { return persistentMapVersion; }
    // One call per step: loading a version-1 map into code version 3 records 1 and then 2.
    void upgradeParamMap (int fromVersion) override { upgrades.add (fromVersion); }
    void upgradePersistentParamMap (int fromVersion) override { persistentUpgrades.add (fromVersion); }

    juce::MemoryBlock productData;
    juce::MemoryBlock receivedData;
    int setSpecificDataCalls = 0;
    juce::String extra;
    juce::String readExtra;
    int readExtraCalls = 0;
    int mapVersion = 1;
    int persistentMapVersion = 1;
    juce::Array<int> upgrades;
    juce::Array<int> persistentUpgrades;
};

/** What the processor writes to JUCE's current logger. */
struct LogCapture : juce::Logger
{
    // Installs itself as JUCE's current logger for its whole lifetime and leaves no logger behind
    // when it goes.
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    int count (const juce::String& start) const
    {
        // Counts lines by their start, e.g. every line beginning "ERROR: ", so other text in the
        // log does not disturb the counts.
        int n = 0;
        for (auto& line : lines)
            n += line.startsWith (start) ? 1 : 0;
        return n;
    }

    juce::StringArray lines;
};

/** Catches the newer-version warning for the length of a test. */
struct WarningCapture
{
    WarningCapture()
    {
        // Swaps in a recording handler and keeps the one it replaced, so the destructor can put
        // back whatever was installed before.
        previous = ZuJuceProcessorBase::setNewerVersionWarningHandler ([this] (const juce::String& title, const juce::String& message) {
            titles.add (title);
            messages.add (message);
        });
    }
    ~WarningCapture() { ZuJuceProcessorBase::setNewerVersionWarningHandler (std::move (previous)); }

    juce::StringArray titles;
    juce::StringArray messages;
    ZuJuceProcessorBase::NewerVersionWarningHandler previous;
};

juce::MemoryBlock stateOf (ZuJuceProcessorBase& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void load (ZuJuceProcessorBase& p, const juce::MemoryBlock& block)
{
    // setStateInformation reports nothing; tests that need the success flag call
    // loadStateInformation instead.
    p.setStateInformation (block.getData(), (int) block.getSize());
}

void appendLittleEndian (juce::MemoryBlock& block, juce::uint32 value)
{
    // Least significant byte first: 0x12345678 becomes the bytes 78 56 34 12.
    const juce::uint8 bytes[] = { (juce::uint8) value, (juce::uint8) (value >> 8), (juce::uint8) (value >> 16), (juce::uint8) (value >> 24) };
    block.append (bytes, 4);
}

/** A state blob around the given settings text. */
juce::MemoryBlock makeBlob (const std::string& text, const std::string& productData = {})
{
    // Builds the layout by hand: tag, text length, text, one zero byte, product bytes. The length
    // counts the text only, not the zero byte.
    juce::MemoryBlock block ("VC2!", 4);
    appendLittleEndian (block, (juce::uint32) text.size());
    block.append (text.data(), text.size());
    // The one byte taken from the empty literal is its terminating zero, the separator between
    // text and product data.
    block.append ("", 1);
    block.append (productData.data(), productData.size());
    return block;
}

std::string asString (const juce::MemoryBlock& block)
{
    // The size is passed explicitly so that zero bytes inside the block survive and two blobs can
    // be compared byte by byte.
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

/** The settings text of a state. */
juce::String textOf (const juce::MemoryBlock& block)
{
    // Skips the tag, reads the length at offset 4 and decodes that many bytes from offset 8; it
    // assumes a well-formed blob, which is why it is only used on blobs the processor wrote.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4));
}

void removeStoredMapVersions()
{
    // Only the persistent map version is removed here; the PersistentParamMapVersion test depends
    // on finding nothing stored at its start.
    deleteProductValue (zu::test::testProduct(), "PersistentParamMapVersion");
}

class ZuJuceProcessorBaseStateTest : public ::testing::Test
{
protected:
    void SetUp() override { removeStoredMapVersions(); }
    void TearDown() override { removeStoredMapVersions(); }

    std::unique_ptr<StateProcessor> makeStarted()
    {
        auto p = std::make_unique<StateProcessor>();
        // One timer tick starts the instance; later tests show that start-up clears the undo
        // history and fixes the defaults.
        p->timerCallback();
        return p;
    }

    // The first processor of a process installs the process log as JUCE's
    // current logger: one lives through the test so that the capture, made
    // after it, stays the current logger.
    std::unique_ptr<StateProcessor> m_logOwner = std::make_unique<StateProcessor>();
    // Members are built in declaration order, so this capture is installed after m_logOwner's
    // logger and stays current; swapping the two members would route the log away from the
    // capture.
    LogCapture log;
};
} // namespace

TEST_F (ZuJuceProcessorBaseStateTest, BlobLayoutByteByByte)
{
    auto p = makeStarted();
    // The ampersand checks that the extra attribute is escaped in the written text.
    p->extra = "x&y";
    p->productData.replaceAll ("PRODUCT", 7);
    p->changeProgramName (0, "First");
    p->setParam (gainId, 0.1f);
    p->setParam (bypassId, 1.0f);

    // Floats are written as long decimal expansions (0.1f becomes 0.10000000149011611938), and
    // booleans as plain "1" and "0". The other values of PRESET0 are those a fresh instance starts
    // with.
    std::string text = "<MYPLUGINSETTINGS CURRENTPRESET=\"0\" EXTRA=\"x&amp;y\">"
                       "<PRESET0 Routing=\"0.098999999463558197021\" TimecodeFramerate=\"0.0060000000521540641785\""
                       " ParamMapVersion=\"0.0010000000474974513054\" Bypass=\"1\" AudioThru=\"0\""
                       " Gain=\"0.10000000149011611938\" PRESETNAME=\"First\"/>";
    // Program slots 1 to 45 were never touched, so all 46 presets are written and the untouched
    // ones hold zeros and empty names.
    for (int i = 1; i < 46; ++i)
        text += "<PRESET" + std::to_string (i) + " Routing=\"0\" TimecodeFramerate=\"0\" ParamMapVersion=\"0\""
                                                 " Bypass=\"0\" AudioThru=\"0\" Gain=\"0\" PRESETNAME=\"\"/>";
    text += "</MYPLUGINSETTINGS>";

    std::string expected = "VC2!";
    const auto length = (juce::uint32) text.size();
    // The length is encoded here independently of appendLittleEndian, so a fault in that helper
    // cannot hide one in the processor.
    for (int shift = 0; shift < 32; shift += 8)
        expected += (char) ((length >> shift) & 0xff);
    expected += text;
    // The zero byte that separates the settings text from the product data.
    expected += '\0';
    expected += "PRODUCT";

    EXPECT_EQ (asString (stateOf (*p)), expected);
}

TEST_F (ZuJuceProcessorBaseStateTest, EveryProgramRoundTripsAndPersistentValuesStayOutside)
{
    WarningCapture warnings; // the random ParamMapVersion values look like newer maps
    auto source = makeStarted();
    source->extra = "linked";
    source->productData.replaceAll ("\x01\x00\x02 product", 10);

    // Edge values for the decimal round trip: the ends of the range, values with no exact decimal
    // form such as 0.1 and one third, a tiny value, and the largest float below one.
    const float specials[] = { 0.0f, 1.0f, 0.1f, 1.0f / 3.0f, 0.5f, 1.0e-7f, 0.99999994f };
    for (int slot = 0; slot < 46; ++slot)
    {
        auto& program = source->getProgramSlot (slot);
        // The name carries every XML special character and a two-byte UTF-8 character, so escaping
        // and decoding are both exercised.
        program.name = "Program " + juce::String (slot) + " <&\"'> \xc3\xa9";
        for (int id = 0; id < 6; ++id)
            program[id].value = (slot + id) % 3 == 0 ? specials[(slot + id) % 7] : (float) ((slot * 37 + id * 11) % 1000) / 997.0f;
    }
    source->setParam (dummyPersistentId, 0.75f);
    const auto saved = stateOf (*source);

    EXPECT_FALSE (textOf (saved).contains ("DummyPersistent")) << "persistent values live in the settings store";
    EXPECT_FALSE (textOf (saved).contains ("ShowBaseMenu")) << "commands are not kept";

    auto restored = makeStarted();
    // A different persistent value on the receiving side shows that loading leaves it alone.
    restored->setParam (dummyPersistentId, 0.25f);
    load (*restored, saved);

    for (int slot = 0; slot < 46; ++slot)
    {
        SCOPED_TRACE (slot);
        EXPECT_EQ (restored->getProgramName (slot), source->getProgramName (slot));
        for (int id = 0; id < 6; ++id)
            EXPECT_EQ (restored->getProgramSlot (slot)[id].value, source->getProgramSlot (slot)[id].value) << id;
    }

    EXPECT_EQ (restored->getParameterRecord (dummyPersistentId).value, 0.25f) << "a state does not carry persistent values";
    EXPECT_EQ (restored->readExtra, "linked");
    EXPECT_EQ (restored->setSpecificDataCalls, 1);
    EXPECT_EQ (restored->receivedData, source->productData);
    // Handing back what was received makes the second save see the same extra text and product
    // bytes, so the two blobs must match exactly.
    restored->extra = restored->readExtra;
    restored->productData = restored->receivedData;
    EXPECT_EQ (asString (stateOf (*restored)), asString (saved)) << "what is loaded is saved again unchanged";
    EXPECT_EQ (log.count ("ERROR: "), 0) << log.lines.joinIntoString ("\n");
    // The persistent value was written to the settings store, so it is removed to keep later tests
    // clean.
    deleteProductValue (zu::test::testProduct(), "DummyPersistent");
}

TEST_F (ZuJuceProcessorBaseStateTest, ASavedProgramIsRestoredIntoProgramZero)
{
    auto source = makeStarted();
    source->getProgramSlot (7).name = "Seven";
    source->getProgramSlot (7)[gainId].value = 0.25f;
    // The saved text records program 7 as current, which is what the assertion below checks.
    source->setCurrentProgram (7);
    ASSERT_TRUE (textOf (stateOf (*source)).contains ("CURRENTPRESET=\"7\""));

    auto restored = makeStarted();
    // Cleared so that only the ids reported by the load are seen.
    restored->changedIds.clear();
    load (*restored, stateOf (*source));

    // Whatever program was current when saved, the restored values land in program 0, while slot 7
    // still gets its own copy.
    EXPECT_EQ (restored->getCurrentProgram(), 0);
    EXPECT_EQ (restored->getProgramName (0), "Seven");
    EXPECT_EQ (restored->getParameterRecord (gainId).value, 0.25f);
    // The previous value equals the loaded one, so the load itself does not look like a pending
    // change.
    EXPECT_EQ (restored->getParameterRecord (gainId).previous, 0.25f);
    EXPECT_EQ (restored->getProgramSlot (7)[gainId].value, 0.25f);
    EXPECT_TRUE (restored->changedIds.contains (gainId)) << "the product hears of the values";
    EXPECT_TRUE (textOf (stateOf (*restored)).contains ("CURRENTPRESET=\"0\""));
}

TEST_F (ZuJuceProcessorBaseStateTest, StoredValuesAreClampedAndMissingOnesTakeTheirDefaults)
{
    struct Case
    {
        const char* gainText; // nullptr: no attribute
        float expected;
    };
    // Values are clamped to 0..1, overflowing exponents clamp to the matching end and underflow
    // gives zero; "nan" and a missing attribute both take gain's declared default of 0.5.
    const Case cases[] = {
        { "0.25", 0.25f },
        { "7", 1.0f },
        { "-3", 0.0f },
        { "1e999", 1.0f },
        { "2.5e-3", 0.0025f },
        { "1e600000005", 1.0f },
        { "-1e600000005", 0.0f },
        { "1e-600000005", 0.0f },
        { "0e99999999999", 0.0f },
        { "nan", 0.5f },
        { nullptr, 0.5f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.gainText != nullptr ? c.gainText : "missing");
        auto p = makeStarted();
        // A value different from every expected result, so the test proves the load replaced it
        // rather than kept it.
        p->setParam (gainId, 0.9f);

        std::string element = "<PRESET0 Routing=\"0.25\"";
        if (c.gainText != nullptr)
            element += std::string (" Gain=\"") + c.gainText + "\"";
        // The absurd CURRENTPRESET must not produce an error either; the values still go to
        // program 0.
        load (*p, makeBlob ("<MYPLUGINSETTINGS CURRENTPRESET=\"123456789012345678901234\">" + element + "/></MYPLUGINSETTINGS>"));

        EXPECT_EQ (p->getParameterRecord (gainId).value, c.expected);
        EXPECT_EQ (p->getParameterRecord (routingId).value, 0.25f);
        // AudioThru is absent from the element and takes its default of 0.
        EXPECT_EQ (p->getParameterRecord (audioThruId).value, 0.0f);
        EXPECT_EQ (log.count ("ERROR: "), 0);
    }
}

TEST_F (ZuJuceProcessorBaseStateTest, MalformedStatesAreRefusedAndChangeNothing)
{
    const std::string good = asString (makeBlob ("<MYPLUGINSETTINGS CURRENTPRESET=\"0\"><PRESET0 Gain=\"0.25\"/></MYPLUGINSETTINGS>", "data"));

    // Overwrites bytes 4 to 7, the text length, leaving everything else of the good blob intact.
    auto withLength = [&] (juce::uint32 length) {
        auto blob = good;
        for (int i = 0; i < 4; ++i)
            blob[(size_t) (4 + i)] = (char) ((length >> (8 * i)) & 0xff);
        return blob;
    };
    auto wrapped = [] (const std::string& text) { return asString (makeBlob (text)); };

    // 100000 nested elements, which must be refused for their depth.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    struct Case
    {
        const char* name;
        std::string blob;
        const char* reason;
    };
    // For "length short of the text": the good blob is 8 header bytes, text T, one zero byte and
    // the 4 bytes "data", so size minus 14 is T minus 1. The byte where the zero should be is then
    // the last character of the text, and the load fails with "zero byte".
    const Case cases[] = {
        { "empty", "", "too short" },
        { "header only", good.substr (0, 8), "too short" },
        { "wrong magic", "VC3!" + good.substr (4), "does not start with" },
        { "no header, product data alone", "just the product's bytes", "does not start with" },
        { "cut short", good.substr (0, good.size() / 2), "does not fit" },
        { "length past the end", withLength ((juce::uint32) good.size()), "does not fit" },
        { "length 0x7fffffff", withLength (0x7fffffffu), "does not fit" },
        { "length 0xffffffff", withLength (0xffffffffu), "does not fit" },
        { "length short of the text", withLength ((juce::uint32) good.size() - 14), "zero byte" },
        { "empty text", wrapped (""), "empty" },
        { "zero inside the text", wrapped (std::string ("<MYPLUGINSETTINGS>\0</MYPLUGINSETTINGS>", 37)), "zero byte" },
        { "not UTF-8", wrapped ("<MYPLUGINSETTINGS A=\"\xff\xfe\"/>"), "UTF-8" },
        { "garbage", wrapped ("\x01\x02 this is no XML at all"), "does not parse" },
        { "unterminated", wrapped ("<MYPLUGINSETTINGS CURRENTPRESET=\"0\"><PRESET0 Gain=\"0.25\""), "does not parse" },
        { "another tree", wrapped ("<OTHERSETTINGS><PRESET0 Gain=\"0.25\"/></OTHERSETTINGS>"), "not <MYPLUGINSETTINGS>" },
        { "document type with entities", wrapped ("<!DOCTYPE MYPLUGINSETTINGS [<!ENTITY x \"&x;\">]><MYPLUGINSETTINGS A=\"&x;\"/>"), "document type declaration" },
        { "processing instruction inside", wrapped ("<MYPLUGINSETTINGS><?x?>text</MYPLUGINSETTINGS>"), "processing instruction" },
        { "deep nesting", wrapped ("<MYPLUGINSETTINGS>" + deep), "nested too deep" },
    };

    auto p = makeStarted();
    p->productData.replaceAll ("mine", 4);
    p->setParam (gainId, 0.8f);
    p->getProgramSlot (3).name = "Three";
    // The saved state before any attempt; every refused load must leave it byte-for-byte the same.
    const auto before = asString (stateOf (*p));

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared per case so that exactly one error can be demanded, and so that it is the first
        // line logged.
        log.lines.clear();
        p->setSpecificDataCalls = 0;
        p->readExtraCalls = 0;

        EXPECT_FALSE (p->loadStateInformation (c.blob.data(), (int) c.blob.size()));

        ASSERT_EQ (log.count ("ERROR: "), 1) << log.lines.joinIntoString ("\n");
        EXPECT_TRUE (log.lines[0].contains (c.reason)) << log.lines[0];
        EXPECT_EQ (asString (stateOf (*p)), before);
        EXPECT_EQ (p->setSpecificDataCalls, 0);
        EXPECT_EQ (p->readExtraCalls, 0);
    }

    // A null pointer with a nonzero size is refused too; the count reaches 2 because the last
    // case's error is still in the log.
    p->setStateInformation (nullptr, 100);
    EXPECT_EQ (log.count ("ERROR: "), 2);

    // The good blob itself goes through.
    log.lines.clear();
    // The unchanged good blob loads, so each case above failed for its own flaw and not for a
    // fault in the base blob.
    EXPECT_TRUE (p->loadStateInformation (good.data(), (int) good.size()));
    EXPECT_EQ (log.count ("ERROR: "), 0);
    EXPECT_EQ (p->getParameterRecord (gainId).value, 0.25f);
    EXPECT_EQ (asString (p->receivedData), "data");
}

TEST_F (ZuJuceProcessorBaseStateTest, AKeptPreviousStateIsWrittenBackUnchanged)
{
    juce::MemoryBlock kept ("earlier state", 13);
    // JUCE's base-64 form gives the size, a dot and then the characters; the broken cases below
    // break exactly that form.
    const auto encoded = kept.toBase64Encoding();

    auto p = makeStarted();
    // A fresh instance has nothing kept and writes no such attribute.
    EXPECT_FALSE (textOf (stateOf (*p)).contains ("LOADEDFROMPREV"));

    load (*p, makeBlob ("<MYPLUGINSETTINGS CURRENTPRESET=\"0\" LOADEDFROMPREV=\"" + encoded.toStdString() + "\"/>"));
    // The kept block is written back exactly as read, on the root element right after
    // CURRENTPRESET.
    EXPECT_TRUE (textOf (stateOf (*p)).contains ("CURRENTPRESET=\"0\" LOADEDFROMPREV=\"" + encoded + "\">"));

    // A block whose size does not match its characters is dropped, the rest loads.
    for (const char* broken : { "3000000000.AAAA", "-5.AAAA", "nodot" })
    {
        SCOPED_TRACE (broken);
        auto q = makeStarted();
        log.lines.clear();
        load (*q, makeBlob (std::string ("<MYPLUGINSETTINGS LOADEDFROMPREV=\"") + broken + "\"><PRESET0 Gain=\"0.25\"/></MYPLUGINSETTINGS>"));
        EXPECT_EQ (log.count ("WARNING: "), 1);
        EXPECT_EQ (q->getParameterRecord (gainId).value, 0.25f);
        EXPECT_FALSE (textOf (stateOf (*q)).contains ("LOADEDFROMPREV"));
    }
}

TEST_F (ZuJuceProcessorBaseStateTest, ExtraStateGoesToTheProduct)
{
    auto p = makeStarted();
    // Extra state is handed straight to the product's setSpecificData.
    p->setExtraState ("abc", 3);
    EXPECT_EQ (asString (p->receivedData), "abc");

    // Null data and a zero size both stop before the product, so the call count stays at the one
    // call above.
    p->setExtraState (nullptr, 3);
    p->setExtraState ("abc", 0);
    EXPECT_EQ (p->setSpecificDataCalls, 1);
}

//==============================================================================
TEST_F (ZuJuceProcessorBaseStateTest, ParameterMapVersions)
{
    struct Case
    {
        const char* name;
        const char* versionAttribute; // nullptr: none
        int codeVersion;
        juce::Array<int> upgrades;
        float versionAfter;
        const char* logLine; // nullptr: none
    };
    // A state without a version counts as version 1. Each step below the code version gets one
    // upgrade call, and the version is stored as version / 1000 (code 3 gives 0.003). Only a real
    // upgrade writes the compatibility log line.
    const Case cases[] = {
        { "no version in the state, code 1", nullptr, 1, {}, 0.001f, nullptr },
        { "no version in the state, code 3", nullptr, 3, { 1, 2 }, 0.003f, "nLoadingInVersion=1, nCodeVersion=3" },
        { "version 1, code 3", "0.001", 3, { 1, 2 }, 0.003f, "nLoadingInVersion=1, nCodeVersion=3" },
        { "version 2, code 2", "0.002", 2, {}, 0.002f, nullptr },
    };

    WarningCapture warnings;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeStarted();
        p->mapVersion = c.codeVersion;
        // A value no case expects, so versionAfter proves that the load wrote the version.
        p->setParam (mapVersionId, 0.5f);
        log.lines.clear();

        std::string element = "<PRESET0 Gain=\"0.25\"";
        if (c.versionAttribute != nullptr)
            element += std::string (" ParamMapVersion=\"") + c.versionAttribute + "\"";
        load (*p, makeBlob ("<MYPLUGINSETTINGS>" + element + "/></MYPLUGINSETTINGS>"));

        EXPECT_EQ (p->upgrades, c.upgrades);
        EXPECT_EQ (p->getParameterRecord (mapVersionId).value, c.versionAfter);
        if (c.logLine != nullptr)
            EXPECT_TRUE (log.lines.contains (juce::String ("ZuJuceEditorBase::checkParamMapVersionCompatibility: ") + c.logLine)) << log.lines.joinIntoString ("\n");
        else
            EXPECT_EQ (log.lines.size(), 0) << log.lines.joinIntoString ("\n");
    }
    // None of these maps is newer than the code, so no warning may appear.
    EXPECT_TRUE (warnings.messages.isEmpty());
}

TEST_F (ZuJuceProcessorBaseStateTest, ANewerMapIsKeptAndReportedOncePerProcess)
{
    WarningCapture warnings;
    auto writer = makeStarted();
    // Version 3 saved while the code's version is 1, so every later load sees a newer map.
    writer->setParam (mapVersionId, 0.003f);
    writer->setParam (gainId, 0.25f);
    const auto saved = stateOf (*writer);

    for (int instance = 0; instance < 2; ++instance)
    {
        SCOPED_TRACE (instance);
        log.lines.clear();
        auto p = makeStarted();
        load (*p, saved);

        EXPECT_TRUE (log.lines.contains ("ZuJuceEditorBase::checkParamMapVersionCompatibility: nLoadingInVersion=3, nCodeVersion=1"));
        // A newer map is not downgraded and not upgraded; its values are taken as they are.
        EXPECT_EQ (p->getParameterRecord (mapVersionId).value, 0.003f) << "left as loaded";
        EXPECT_EQ (p->getParameterRecord (gainId).value, 0.25f);
        EXPECT_TRUE (p->upgrades.isEmpty());
    }

    // Two instances load the newer map, but the warning handler runs only once in the process.
    ASSERT_EQ (warnings.messages.size(), 1) << "once per process, not per instance";
    EXPECT_EQ (warnings.titles[0], "WARNING");
    EXPECT_EQ (warnings.messages[0], "This session was saved with a newer version of ZuTestProduct than the one you have installed. "
                                     "You may lose session data if saving out with this plugin. Please update to the latest version.");
}

TEST_F (ZuJuceProcessorBaseStateTest, WithoutADisplayTheWarningGoesToTheLog)
{
    // Without a display the default handler writes the warning to the log instead of opening a
    // box.
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "a display would show the real message box";

    // Earlier tests may have posted warnings; pumping them first keeps them out of this log.
    ASSERT_TRUE (zu::test::pumpPostedMessages()) << "what earlier tests posted, before the log is read";
    log.lines.clear();

    // Installing the default handler re-arms the warning.
    auto previous = ZuJuceProcessorBase::setNewerVersionWarningHandler ({});
    auto p = makeStarted();
    // Version 9 against code version 1, a newer map.
    p->setParam (mapVersionId, 0.009f);
    const auto saved = stateOf (*p);
    load (*p, saved);

    // The default handler posts the warning to the message thread, so it only reaches the log once
    // the posted messages are pumped.
    EXPECT_EQ (log.count ("WARNING: This session was saved with a newer version"), 0) << "posted, not shown at once";
    ASSERT_TRUE (zu::test::pumpPostedMessages());
    EXPECT_EQ (log.count ("WARNING: This session was saved with a newer version of ZuTestProduct"), 1);

    ZuJuceProcessorBase::setNewerVersionWarningHandler (std::move (previous));
}

TEST_F (ZuJuceProcessorBaseStateTest, PersistentMapVersion)
{
    // Nothing stored: the map counts as version 1 and is upgraded to the code's.
    {
        auto p = makeStarted();
        // With nothing stored, the loaded persistent map counts as version 1 and is upgraded step
        // by step to the code's 3.
        p->persistentMapVersion = 3;
        load (*p, stateOf (*p));
        EXPECT_EQ (p->persistentUpgrades, juce::Array<int> ({ 1, 2 }));
        // The upgraded version is also written to the settings store, where the next instance
        // finds it.
        EXPECT_EQ (p->getParameterRecord (persistentMapVersionId).value, 0.003f);
    }

    // Stored by the instance above: the next one starts from it, a newer map is left alone.
    {
        log.lines.clear();
        auto p = makeStarted();
        // The new instance reads 0.003 at once, from the store rather than from the state.
        EXPECT_EQ (p->getParameterRecord (persistentMapVersionId).value, 0.003f);
        load (*p, stateOf (*p));
        // Its code version is 1, so the stored 3 is newer and is left alone, without any log line.
        EXPECT_TRUE (p->persistentUpgrades.isEmpty());
        EXPECT_EQ (p->getParameterRecord (persistentMapVersionId).value, 0.003f);
        EXPECT_EQ (log.lines.size(), 0) << log.lines.joinIntoString ("\n");
    }
}

//==============================================================================
TEST_F (ZuJuceProcessorBaseStateTest, DefaultsInTheSettingsStore)
{
    // The parameter names under which defaults are stored, each with the prefix "ZJDEFAULT ".
    const char* names[] = { "Channel Routing", "Timecode Frame Rate", "Mapped Param Version", "Bypass", "Audio Thru", "Audio Gain" };
    auto removeAll = [&] {
        for (auto name : names)
            deleteProductValue (zu::test::testProduct(), juce::String ("ZJDEFAULT ") + name);
    };
    removeAll();

    auto p = makeStarted();
    EXPECT_FALSE (p->hasOldRegistryDefaults());
    EXPECT_FALSE (p->loadDefaultPreset());

    // -1e8 counts as absent.
    writeProductFloat (zu::test::testProduct(), "ZJDEFAULT Audio Thru", -1.0e8f);
    EXPECT_FALSE (p->hasOldRegistryDefaults());
    EXPECT_FALSE (p->loadDefaultPreset());

    // One real stored value is enough for the store to count as holding defaults.
    writeProductFloat (zu::test::testProduct(), "ZJDEFAULT Audio Gain", 0.3f);
    EXPECT_TRUE (p->hasOldRegistryDefaults());
    // Audio Thru has no stored default, so the load keeps its current value of 1.
    p->setParam (audioThruId, 1.0f);
    EXPECT_TRUE (p->loadDefaultPreset());
    EXPECT_EQ (p->getParameterRecord (gainId).value, 0.3f);
    EXPECT_EQ (p->getParameterRecord (audioThruId).value, 1.0f);

    // Every value as four bytes under the parameter's name.
    p->setParam (gainId, 0.75f);
    // Every parameter is written as four raw bytes; memcpy reads them back in native byte order.
    p->saveAsDefault();
    juce::MemoryBlock stored;
    ASSERT_TRUE (readProductValueRaw (zu::test::testProduct(), "ZJDEFAULT Audio Gain", stored));
    ASSERT_EQ (stored.getSize(), 4u);
    float gain = 0.0f;
    std::memcpy (&gain, stored.getData(), 4);
    EXPECT_EQ (gain, 0.75f);
    for (auto name : names)
        EXPECT_TRUE (readProductValueRaw (zu::test::testProduct(), juce::String ("ZJDEFAULT ") + name, stored)) << name;

    auto fresh = makeStarted();
    // A fresh instance picks up all saved values, including Audio Thru's 1 from the save above.
    EXPECT_TRUE (fresh->loadDefaultPreset());
    EXPECT_EQ (fresh->getParameterRecord (gainId).value, 0.75f);
    EXPECT_EQ (fresh->getParameterRecord (audioThruId).value, 1.0f);

    p->deleteOldRegistryDefaults();
    EXPECT_FALSE (p->hasOldRegistryDefaults());
    for (auto name : names)
        EXPECT_FALSE (readProductValueRaw (zu::test::testProduct(), juce::String ("ZJDEFAULT ") + name, stored)) << name;
    // Clears the store for later tests.
    removeAll();
}

namespace
{
/** The test product ending its construction as the products do (default preset, programs). */
class ConstructedProcessor : public StateProcessor
{
public:
    // Finishing construction here is what applies the stored defaults and sets up the programs.
    ConstructedProcessor() { finishProductConstruction(); }
};
} // namespace

TEST_F (ZuJuceProcessorBaseStateTest, StoredDefaultsAreTheDefaultsFromConstructionAndStartUpClearsTheHistory)
{
    // The stored default exists only while the instance is constructed, so anything seen
    // afterwards was read during construction.
    writeProductFloat (zu::test::testProduct(), "ZJDEFAULT Audio Gain", 0.8f);
    auto p = std::make_unique<ConstructedProcessor>();
    deleteProductValue (zu::test::testProduct(), "ZJDEFAULT Audio Gain");

    // Before the instance starts: a host that lists the parameters now sees the user's default.
    EXPECT_EQ (p->getParameters()[gainId]->getDefaultValue(), 0.8f);
    EXPECT_EQ (p->getParameterRecord (gainId).value, 0.8f);
    EXPECT_EQ (p->getParameters()[audioThruId]->getDefaultValue(), 0.0f) << "no stored default: the declared one";
    // Construction leaves undo history, which start-up is expected to clear.
    ASSERT_TRUE (p->canUndo());

    // What a host sets before the start-up is no default.
    p->getParameters()[audioThruId]->setValue (1.0f);
    p->timerCallback();
    EXPECT_FALSE (p->canUndo());
    EXPECT_EQ (p->getParameters()[gainId]->getDefaultValue(), 0.8f);
    EXPECT_EQ (p->getParameters()[audioThruId]->getDefaultValue(), 0.0f);

    // Only once: later ticks and layout changes keep the user's work.
    p->setParam (gainId, 0.6f);
    // The second tick and the layout change below must keep both the undo history and the user's
    // value.
    p->timerCallback();
    const auto mono = juce::AudioChannelSet::mono();
    ASSERT_TRUE (p->setBusesLayout ({ { mono }, { mono } }));
    EXPECT_TRUE (p->canUndo());
    EXPECT_EQ (p->getParameterRecord (gainId).value, 0.6f);
    EXPECT_EQ (p->getParameters()[gainId]->getDefaultValue(), 0.8f);
}

TEST_F (ZuJuceProcessorBaseStateTest, StartUpFollowsTheFirstTrigger)
{
    // A layout change before the first tick starts the instance; a change
    // made before it is no default.
    {
        auto p = std::make_unique<StateProcessor>();
        p->setParam (gainId, 0.8f);
        const auto mono = juce::AudioChannelSet::mono();
        // A layout change before the first tick starts the instance, and the 0.8 set earlier stays
        // out of the default.
        ASSERT_TRUE (p->setBusesLayout ({ { mono }, { mono } }));
        EXPECT_FALSE (p->canUndo());
        EXPECT_EQ (p->getParameters()[gainId]->getDefaultValue(), 0.5f);
    }

    // So does prepareToPlay.
    {
        auto p = std::make_unique<StateProcessor>();
        p->setParam (gainId, 0.8f);
        // prepareToPlay also starts the instance, so the undo history is gone.
        p->prepareToPlay (48000.0, 256);
        EXPECT_FALSE (p->canUndo());
    }

    // A state restored before start-up is what the instance starts with.
    {
        auto source = makeStarted();
        source->setParam (gainId, 0.25f);
        const auto saved = stateOf (*source);

        auto p = std::make_unique<StateProcessor>();
        // Loading a state before start-up means start-up keeps what was loaded and the change made
        // after it.
        load (*p, saved);
        p->setParam (audioThruId, 1.0f);
        p->timerCallback();
        EXPECT_EQ (p->getParameterRecord (gainId).value, 0.25f);
        EXPECT_TRUE (p->canUndo()) << "nothing is reset after a restored state";
        // The loaded value does not become the default either; the declared 0.5 stays.
        EXPECT_EQ (p->getParameters()[gainId]->getDefaultValue(), 0.5f);
    }
}

//==============================================================================
namespace
{
/** A product that uses preset files, with the file operations recorded. */
class PresetFileProcessor : public StateProcessor
{
public:
    // Turns on the preset-file paths of the base for this product.
    PresetFileProcessor() { m_usePresetFiles = true; }

    bool loadPreset (const juce::String& folder, const juce::String& name) override
    {
        // Records the folder and name asked for; the result is controlled by loadSucceeds.
        calls.add ("load " + folder + "/" + name);
        return loadSucceeds;
    }
    bool selectNextPreset() override { return record ("selectNext"); }
    bool selectPreviousPreset() override { return record ("selectPrevious"); }
    // record always returns true, so these steps succeed exactly when loadSucceeds is set.
    bool loadNextPreset() override { return record ("loadNext") && loadSucceeds; }
    bool loadPreviousPreset() override { return record ("loadPrevious") && loadSucceeds; }
    bool readCurrentPresetFile() override { return record ("read"); }

    bool record (const juce::String& call)
    {
        calls.add (call);
        return true;
    }

    juce::StringArray calls;
    bool loadSucceeds = true;
};
} // namespace

TEST_F (ZuJuceProcessorBaseStateTest, WithPresetFilesTheStepsLoadPresets)
{
    auto p = std::make_unique<PresetFileProcessor>();
    p->timerCallback();
    // Start-up reads the current preset file once, and a second tick does not read it again.
    EXPECT_EQ (p->calls, juce::StringArray ({ "read" })) << "a new instance loads its start-up preset once";
    p->timerCallback();
    EXPECT_EQ (p->calls, juce::StringArray ({ "read" }));

    p->calls.clear();
    p->beginNewTransaction();
    // The two commands lead, in this order, to a step to the next preset and a load with empty
    // folder and name.
    p->setParam (9105, 1.0f);
    p->setParam (9101, 1.0f);
    EXPECT_EQ (p->calls, juce::StringArray ({ "loadNext", "load /" }));
    // Loading presets leaves the program slots alone.
    EXPECT_EQ (p->getCurrentProgram(), 0) << "the programs do not move";

    // A step that loads no preset (the step itself goes over those that
    // cannot be loaded) is no undo step.
    p->calls.clear();
    // With every load failing, the step loads nothing and leaves nothing to undo.
    p->loadSucceeds = false;
    p->clearUndoHistory();
    p->beginNewTransaction();
    p->setParam (9106, 1.0f);
    EXPECT_EQ (p->calls, juce::StringArray ({ "loadPrevious" }));
    EXPECT_FALSE (p->canUndo());

    // A chosen preset, and back.
    p->loadSucceeds = true;
    p->beginNewTransaction();
    p->calls.clear();
    // Performing loads the new location, Factory/Warm; undoing loads the old one, User/Mine.
    p->performUndoable (new ZuJucePresetNavUndoableAction (p.get(), "Factory", "Warm", "User", "Mine"));
    p->undo();
    EXPECT_EQ (p->calls, juce::StringArray ({ "load Factory/Warm", "load User/Mine" }));
}

TEST_F (ZuJuceProcessorBaseStateTest, WithPresetFilesTheStateKeepsThePresetLocation)
{
    auto p = std::make_unique<PresetFileProcessor>();
    // An instance with preset files writes a PRESETDATA element, empty at first, ahead of the
    // presets.
    EXPECT_TRUE (textOf (stateOf (*p)).startsWith ("<MYPLUGINSETTINGS CURRENTPRESET=\"0\"><PRESETDATA FOLDERNAME=\"\" FILENAME=\"\"/><PRESET0 "));

    struct Case
    {
        const char* folder;
        const char* file;
        bool selected;
    };
    // A location counts as selected with both folder and file given, or with the file "Default"
    // and no folder; an empty file, or another file without a folder, is not selected.
    const Case cases[] = {
        { "Factory", "Warm", true },
        { "", "Default", true },
        { "", "Warm", false },
        { "Factory", "", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.folder) + "/" + c.file);
        auto q = std::make_unique<PresetFileProcessor>();
        q->changeProgramName (0, "before");
        load (*q, makeBlob (std::string ("<MYPLUGINSETTINGS><PRESETDATA FOLDERNAME=\"") + c.folder + "\" FILENAME=\"" + c.file + "\"/></MYPLUGINSETTINGS>"));
        EXPECT_EQ (q->calls.contains ("read"), c.selected);
        // A selected preset names program 0 after its file; otherwise the old name stays.
        EXPECT_EQ (q->getProgramName (0), c.selected ? juce::String (c.file) : juce::String ("before"));

        // After a restored state the start-up only reads the preset again.
        q->calls.clear();
        // After a restored state, start-up only reads the preset again.
        q->timerCallback();
        EXPECT_EQ (q->calls, juce::StringArray ({ "read" }));
    }
}

TEST_F (ZuJuceProcessorBaseStateTest, WithPresetFilesTheDefaultNamesItsPreset)
{
    // The stored default names a preset location, and with preset files loadDefaultPreset gives
    // program 0 that file's name.
    writeProductString (zu::test::testProduct(), "ZJDEFAULT_PRESET_FOLDER", "Factory");
    writeProductString (zu::test::testProduct(), "ZJDEFAULT_PRESET_FILE", "Warm");

    auto p = std::make_unique<PresetFileProcessor>();
    p->loadDefaultPreset();
    EXPECT_EQ (p->getProgramName (0), "Warm");

    // Without preset files the names are not consulted.
    auto plain = std::make_unique<StateProcessor>();
    plain->loadDefaultPreset();
    // A product without preset files leaves program 0 unnamed.
    EXPECT_EQ (plain->getProgramName (0), "");

    // Both names are removed so later tests start without them.
    deleteProductValue (zu::test::testProduct(), "ZJDEFAULT_PRESET_FOLDER");
    deleteProductValue (zu::test::testProduct(), "ZJDEFAULT_PRESET_FILE");
}

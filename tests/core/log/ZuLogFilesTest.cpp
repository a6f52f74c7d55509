#include <core/log/ZuLogFiles.h>
#include "ZuTestProduct.h"
#include <core/system/ZuRegistry.h>

#include "ZuTestEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

namespace
{
int countOccurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++count;
    return count;
}

juce::FileLogger* currentFileLogger()
{
    return dynamic_cast<juce::FileLogger*> (juce::Logger::getCurrentLogger());
}

/** Starts every test with no process log and no file. */
class ZuProcessLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (getProcessLogUserCount(), 0);
        getProcessLogFile().deleteFile();
    }

    void TearDown() override
    {
        while (getProcessLogUserCount() > 0)
            closeProcessLog();
    }
};

bool isInJuceBase64Alphabet (juce::juce_wchar c)
{
    return juce::String (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+").containsChar (c);
}

/** Where "<hex length>-<name>" sits in the tag bytes; every other byte must be a lower-case letter. */
int findNameField (const juce::MemoryBlock& tag, const juce::String& name)
{
    const auto field = toHex2 (name.length()) + "-" + name;
    const std::string bytes (static_cast<const char*> (tag.getData()), tag.getSize());
    const auto at = bytes.find (field.toStdString());
    if (at == std::string::npos)
        return -1;

    for (size_t i = 0; i < bytes.size(); ++i)
        if ((i < at || i >= at + field.getNumBytesAsUTF8()) && (bytes[i] < 'a' || bytes[i] > 'z'))
            return -2;

    return (int) at;
}
} // namespace

//==============================================================================
TEST_F (ZuProcessLogTest, HeaderNamesProductSystemHostAndBuild)
{
    const std::regex pattern (R"(^ZuTestProduct v1\.2\.3\.4 (\S+) Linux (DEBUG|RELEASE) (x86_64|x86|arm64|arm) (32|64)bit, )"
                              R"(host = '([^']*)', user = '(.*)', built [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} @ [0-9]{2}:[0-9]{2}:[0-9]{2}$)");

    struct Case
    {
        int wrapperType;
        const char* text;
    };
    const Case cases[] = { { 2, "VST3" }, { 6, "AAX" }, { 4, "UNDEFINED_PLUGIN_TYPE" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto header = makeProcessLogHeader (zu::test::testProduct(), c.wrapperType).toStdString();
        std::smatch match;
        ASSERT_TRUE (std::regex_match (header, match, pattern)) << header;
        EXPECT_EQ (match[1].str(), c.text);
#if JUCE_DEBUG
        EXPECT_EQ (match[2].str(), "DEBUG");
#else
        EXPECT_EQ (match[2].str(), "RELEASE");
#endif
        EXPECT_EQ (match[4].str(), std::to_string (sizeof (void*) * 8));
        EXPECT_EQ (match[5].str(), "zu_core_services_tests") << "the host is this test program";
        EXPECT_EQ (match[6].str(), getMachineName().toStdString());
    }
}

TEST_F (ZuProcessLogTest, OneHeaderWhileAnyProcessorLives)
{
    const auto header = makeProcessLogHeader (zu::test::testProduct(), 2);

    openProcessLog (zu::test::testProduct(), 2);
    auto* logger = currentFileLogger();
    ASSERT_NE (logger, nullptr);
    EXPECT_EQ (logger->getLogFile(), getProcessLogFile());
    EXPECT_TRUE (getProcessLogFile().isAChildOf (juce::File (zu::test::temporaryRoot())));

    openProcessLog (zu::test::testProduct(), 6); // a second processor of the same library
    EXPECT_EQ (getProcessLogUserCount(), 2);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), logger);

    closeProcessLog();
    EXPECT_EQ (getProcessLogUserCount(), 1);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), logger) << "the log stays while one processor lives";
    juce::Logger::writeToLog ("WARNING: while one lives");

    closeProcessLog();
    EXPECT_EQ (getProcessLogUserCount(), 0);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
    juce::Logger::writeToLog ("after the last one");

    auto text = getProcessLogFile().loadFileAsString();
    EXPECT_EQ (countOccurrences (text, header), 1) << text;
    EXPECT_TRUE (text.contains ("WARNING: while one lives"));
    EXPECT_FALSE (text.contains ("after the last one"));

    // A later first processor opens the log again, with a new banner.
    openProcessLog (zu::test::testProduct(), 2);
    closeProcessLog();
    text = getProcessLogFile().loadFileAsString();
    EXPECT_EQ (countOccurrences (text, header), 2);

    // An unmatched close changes nothing.
    closeProcessLog();
    EXPECT_EQ (getProcessLogUserCount(), 0);
}

TEST_F (ZuProcessLogTest, ProcessorsOnManyThreadsKeepTheCountAndTheLogger)
{
    openProcessLog (zu::test::testProduct(), 2); // one processor that outlives the others
    auto* logger = juce::Logger::getCurrentLogger();
    ASSERT_NE (logger, nullptr);

    std::atomic<bool> loggerWasLost { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([&] {
            for (int i = 0; i < 200; ++i)
            {
                openProcessLog (zu::test::testProduct(), 2);
                if (juce::Logger::getCurrentLogger() != logger)
                    loggerWasLost = true;
                closeProcessLog();
            }
        });

    for (auto& t : threads)
        t.join();

    EXPECT_FALSE (loggerWasLost.load());
    EXPECT_EQ (getProcessLogUserCount(), 1);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), logger);

    closeProcessLog();
    EXPECT_EQ (getProcessLogUserCount(), 0);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
    EXPECT_EQ (countOccurrences (getProcessLogFile().loadFileAsString(), makeProcessLogHeader (zu::test::testProduct(), 2)), 1);
}

//==============================================================================
TEST (ZuSupportLogTest, CreatedOnlyForAPositiveFourByteFloat)
{
    const auto file = getSupportLogFile (zu::test::testProduct());
    EXPECT_EQ (file, juce::File (zu::test::temporaryRoot()).getChildFile ("home/Documents/Tovian Audio/ZuTestProduct/ZuSupportLog.log"));

    struct Case
    {
        const char* name;
        std::vector<juce::uint8> bytes; // empty: no value
        bool created;
    };

    const Case cases[] = {
        { "missing", {}, false },
        { "0.0", { 0, 0, 0, 0 }, false },
        { "-1.0", { 0x00, 0x00, 0x80, 0xbf }, false },
        { "two bytes", { 0x00, 0x00 }, false },
        { "eight bytes of 1.0", { 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x80, 0x3f }, false },
        { "1.0", { 0x00, 0x00, 0x80, 0x3f }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        file.deleteFile();
        if (c.bytes.empty())
        {
            deleteProductValue (zu::test::testProduct(), "ExportSupport"); // -1 when the product key does not exist yet
            juce::MemoryBlock data;
            ASSERT_FALSE (readProductValueRaw (zu::test::testProduct(), "ExportSupport", data));
        }
        else
        {
            ASSERT_TRUE (writeRegistryValue (getProductRegistryKey (zu::test::testProduct()), "ExportSupport", c.bytes.data(), (int) c.bytes.size(), ZuRegistryType::binary));
        }

        auto logger = openSupportLog (zu::test::testProduct());
        EXPECT_EQ (logger != nullptr, c.created);
        EXPECT_EQ (file.existsAsFile(), c.created);
    }

    EXPECT_EQ (deleteProductValue (zu::test::testProduct(), "ExportSupport"), 1);
}

TEST (ZuSupportLogTest, FileHoldsTheBannerAndOneTagLine)
{
    ASSERT_TRUE (writeProductFloat (zu::test::testProduct(), "ExportSupport", 1.0f));
    getSupportLogFile (zu::test::testProduct()).deleteFile();

    const auto logger = openSupportLog (zu::test::testProduct());
    ASSERT_NE (logger, nullptr);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr) << "JUCE's current logger is left alone";

    juce::StringArray lines;
    getSupportLogFile (zu::test::testProduct()).readLines (lines);
    lines.removeEmptyStrings();
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[1], "ZuSupportLog");

    const auto tag = lines[lines.size() - 1];
    ASSERT_TRUE (tag.startsWith ("160."));
    const auto encoded = tag.substring (4);
    EXPECT_EQ (encoded.length(), 214);
    for (auto c : encoded)
        ASSERT_TRUE (isInJuceBase64Alphabet (c)) << juce::String::charToString (c);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (bytes.fromBase64Encoding (tag));
    ASSERT_EQ (bytes.getSize(), 160u);
    EXPECT_GE (findNameField (bytes, getMachineName()), 0);

    EXPECT_EQ (deleteProductValue (zu::test::testProduct(), "ExportSupport"), 1);
}

TEST (ZuSupportLogTest, TagBytesCarryTheNameAtARandomPlace)
{
    struct Case
    {
        juce::String name;
        juce::String expectedField; // what goes into the tag
        int maxOffset;
    };

    const auto longName = juce::String::repeatedString ("n", 200);
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xbc"), 157); // 314 bytes
    const Case cases[] = {
        { "abcde", "abcde", 151 },
        { "", "", 156 },
        { juce::String::repeatedString ("x", 157), juce::String::repeatedString ("x", 157), 0 },
        { longName, longName.substring (0, 157), 0 },
        { juce::String::fromUTF8 ("M\xc3\xbcller-PC"), juce::String::fromUTF8 ("M\xc3\xbcller-PC"), 146 },
        { accented, accented.substring (0, 78), 0 }, // as many whole characters as fit
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Random random (12345);
        juce::SortedSet<int> offsets;

        for (int i = 0; i < 200; ++i)
        {
            const auto tag = makeSupportLogTagBytes (c.name, random);
            ASSERT_EQ (tag.getSize(), 160u);
            const int offset = findNameField (tag, c.expectedField);
            ASSERT_GE (offset, 0);
            ASSERT_LE (offset, c.maxOffset);
            offsets.add (offset);
        }

        if (c.maxOffset > 0)
        {
            EXPECT_GT (offsets.size(), 10) << "the place varies";
        }
    }

    EXPECT_EQ (toHex2 (5), "05");
    EXPECT_EQ (toHex2 (157), "9d");
}

TEST (ZuSupportLogTest, TagLeavesTheSharedRandomGeneratorAlone)
{
    std::srand (4711);
    const int first = std::rand();
    const int second = std::rand();

    std::srand (4711);
    EXPECT_EQ (std::rand(), first);
    makeSupportLogTag();
    EXPECT_EQ (std::rand(), second);

    EXPECT_NE (makeSupportLogTag(), makeSupportLogTag()) << "each tag is drawn afresh";
}

TEST (ZuLogFilesTest, HexTextsAndMachineName)
{
    EXPECT_EQ (toHex2 (0), "00");
    EXPECT_EQ (toHex2 (10), "0a");
    EXPECT_EQ (toHex2 (255), "ff");
    EXPECT_EQ (toHex16 (0), "0000000000000000");
    EXPECT_EQ (toHex16 (0x1234abcdULL), "000000001234abcd");
    EXPECT_EQ (toHex16 (~0ULL), "ffffffffffffffff");

    const auto name = getMachineName();
    EXPECT_TRUE (name.isNotEmpty());
    EXPECT_LE (name.length(), 127);
}

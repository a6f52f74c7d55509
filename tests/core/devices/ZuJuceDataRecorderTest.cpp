/*
 * Checks ZuJuceDataRecorder, which gathers named float records, each optionally flagged as decibel
 * levels, and writes them as tables, lines or data sets. It writes through a Writer that picks
 * each file and writes its text. FolderWriter implements that Writer on a temporary folder, and
 * CapturingLogger catches whatever the recorder logs. A successful write clears the records; a
 * failed one keeps them and logs an error. Data sets are appended behind a count line when the
 * writer forwards them to appendDataSetHeader.
 */
#include "ZuTestEnvironment.h"

#include <core/devices/ZuJuceDataRecorder.h>

#include <gtest/gtest.h>

namespace
{
/** Writes each name's text to "<name>.txt" in a temporary folder, or fails when told to. */
class FolderWriter : public ZuJuceDataRecorder::Writer
{
public:
    FolderWriter()
        : folder (zu::test::makeTemporaryFolder ("recorder"))
    {
    }

    // Each requested name is kept, so tests can check which file the recorder asked for.
    juce::File getFileForName (const juce::String& name) override
    {
        names.add (name);
        return folder.getChildFile (name + ".txt");
    }

    bool writeText (const juce::File& file, const juce::String& text) override
    {
        if (failing)
            return false;
        if (dataSetFiles != nullptr)
            return dataSetFiles->appendDataSetHeader (file, text);
        // Writes 8-bit text with no byte-order mark and "\n" line ends, replacing whatever the
        // file held.
        return file.replaceWithText (text, false, false, "\n");
    }

    juce::String textOf (const juce::String& name) const { return folder.getChildFile (name + ".txt").loadFileAsString(); }

    juce::File folder;
    juce::StringArray names;
    bool failing = false;

    // When set, texts are appended behind a data-set header line.
    ZuJuceDataRecorder* dataSetFiles = nullptr;
};

class CapturingLogger : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};
} // namespace

class ZuJuceDataRecorderTest : public ::testing::Test
{
protected:
    // The recorder logs through juce::Logger, so the fixture installs its own logger here and
    // removes it in TearDown, before m_log is destroyed.
    void SetUp() override { juce::Logger::setCurrentLogger (&m_log); }
    void TearDown() override { juce::Logger::setCurrentLogger (nullptr); }

    void add (const char* name, std::initializer_list<float> values, bool inDecibels = false)
    {
        m_recorder.addRecord (name, inDecibels, values.begin(), (int) values.size());
    }

    CapturingLogger m_log;
    FolderWriter m_writer;
    // Declared after m_writer, so the writer is already constructed when the recorder receives it.
    ZuJuceDataRecorder m_recorder { m_writer };
};

TEST_F (ZuJuceDataRecorderTest, TablesHaveNamesIndicesAndTheShortestLength)
{
    add ("a", { 1.0f, 2.0f, 3.0f });
    add ("b", { 4.0f, 5.0f });

    ASSERT_TRUE (m_recorder.writeAllRecords ("table", ZuJuceDataTextFormat::table()));
    EXPECT_EQ (m_writer.names, juce::StringArray ("table"));
    // The header row starts with an empty cell followed by each name. Each row is an index
    // followed by values with four decimals, every cell ending in a comma. There are only two
    // rows, since "b" has two values.
    EXPECT_EQ (m_writer.textOf ("table"), ",a,b,\n0,1.0000,4.0000,\n1,2.0000,5.0000,\n");
    EXPECT_TRUE (m_recorder.getRecords().isEmpty()) << "written records are cleared";
}

TEST_F (ZuJuceDataRecorderTest, DecibelRecordsAreWrittenAsLevels)
{
    struct Case
    {
        float value;
        const char* expected;
    };
    // Decibel records are written as 20 log10(value): 10 gives 20, 0.5 gives -6.0206, and 1e-9
    // still gives -180. At 1e-11, at 0 and for -1 the output is -10000000000 instead. The "raw"
    // column holds the same value with the flag off, and is compared against %.4f formatting.
    const Case cases[] = {
        { 1.0f, "0.0000" },
        { 10.0f, "20.0000" },
        { 0.5f, "-6.0206" },
        { 1.0e-9f, "-180.0000" },
        { 1.0e-11f, "-10000000000.0000" },
        { 0.0f, "-10000000000.0000" },
        { -1.0f, "-10000000000.0000" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        m_recorder.addRecord ("level", true, &c.value, 1);
        m_recorder.addRecord ("raw", false, &c.value, 1);
        // Each successful write clears the records, so every case starts with only these two.
        ASSERT_TRUE (m_recorder.writeAllRecords ("db", ZuJuceDataTextFormat::table()));

        char raw[64];
        std::snprintf (raw, sizeof (raw), "%.4f", (double) c.value);
        EXPECT_EQ (m_writer.textOf ("db"), ",level,raw,\n0," + juce::String (c.expected) + "," + juce::String (raw) + ",\n");
    }
}

TEST_F (ZuJuceDataRecorderTest, DataSetsHaveALineOfInputsAndALineOfOutputs)
{
    add ("a", { 1.0f, 2.0f, 3.0f });
    add ("b", { 1.0f, 10.0f, 100.0f }, true);

    // Inputs in dB where the record says so; outputs always as stored.
    ASSERT_TRUE (m_recorder.writeDataSet ("train", 1));
    // Each record gives a line of inputs and a line of its last outputCount values. "a" splits as
    // 1 2 and 3. "b" writes its inputs 1 and 10 as 0 and 20 dB but keeps its output 100 as stored.
    EXPECT_EQ (m_writer.textOf ("train"), "1.0000 2.0000 \n3.0000 \n0.0000 20.0000 \n100.0000 \n");

    struct Case
    {
        int outputCount;
        const char* expected;
    };
    // With a count of zero or below there is no output line; with 2, the last two values move to
    // the second line.
    const Case cases[] = {
        { 0, "1.0000 2.0000 3.0000 \n" },
        { 2, "1.0000 \n2.0000 3.0000 \n" },
        { 5, "\n1.0000 2.0000 3.0000 \n" }, // more outputs than values: all of them are outputs
        { -1, "1.0000 2.0000 3.0000 \n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.outputCount);
        add ("a", { 1.0f, 2.0f, 3.0f });
        ASSERT_TRUE (m_recorder.writeDataSet ("set", c.outputCount));
        EXPECT_EQ (m_writer.textOf ("set"), c.expected);
    }
}

TEST_F (ZuJuceDataRecorderTest, LinesWithHeadersNameEveryRecord)
{
    add ("a", { 1.0f, 2.0f, 3.0f });
    add ("b", { 4.0f, 5.0f, 6.0f, 7.0f });

    // With this format each record's name leads its line, and values stop at the shortest record's
    // length of three, so b's 7 is dropped. The last value of each record goes on a line of its
    // own, and the header lists the indices 0 to 2.
    ASSERT_TRUE (m_recorder.writeAllRecords ("lines", { ";", false, true, 1 }));
    EXPECT_EQ (m_writer.textOf ("lines"), ";0;1;2;\na;1.0000;2.0000;\n3.0000;\nb;4.0000;5.0000;\n6.0000;\n");
}

TEST_F (ZuJuceDataRecorderTest, DataSetFilesStartWithTheirCountLine)
{
    m_writer.dataSetFiles = &m_recorder;

    add ("a", { 1.0f, 2.0f, 3.0f });
    add ("b", { 4.0f, 5.0f, 6.0f });
    ASSERT_TRUE (m_recorder.writeDataSet ("train", 1));

    // A second set is appended to the same file with its own count line.
    add ("c", { 7.0f, 8.0f, 9.0f, 10.0f, 11.0f });
    ASSERT_TRUE (m_recorder.writeDataSet ("train", 2));

    // Each count line holds the number of records, inputs per record and outputs per record. The
    // first set has two records of 2 inputs and 1 output; the second set, appended after it, has
    // one record of 3 inputs and 2 outputs.
    EXPECT_EQ (m_writer.textOf ("train"),
               "2 2 1\n1.0000 2.0000 \n3.0000 \n4.0000 5.0000 \n6.0000 \n"
               "1 3 2\n7.0000 8.0000 9.0000 \n10.0000 11.0000 \n");

    // 8-bit text, no byte-order mark.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (m_writer.folder.getChildFile ("train.txt").loadFileAsData (bytes));
    // The file's first byte is the count's digit, so nothing precedes the text.
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[0], '2');
}

TEST_F (ZuJuceDataRecorderTest, AFailedWriteKeepsTheRecordsAndSaysSo)
{
    add ("a", { 1.0f, 2.0f });
    add ("b", { 3.0f, 4.0f });
    m_writer.failing = true;
    // The writer refuses, so writeAllRecords returns false, keeps both records, and logs a single
    // line that starts with "ERROR: " and names the file.
    EXPECT_FALSE (m_recorder.writeAllRecords ("table", ZuJuceDataTextFormat::table()));
    EXPECT_EQ (m_recorder.getRecords().size(), 2);
    ASSERT_EQ (m_log.lines.size(), 1);
    EXPECT_TRUE (m_log.lines[0].startsWith ("ERROR: ")) << m_log.lines[0];
    EXPECT_TRUE (m_log.lines[0].contains ("table.txt")) << m_log.lines[0];

    // Nothing was lost: the next write has all of it.
    m_writer.failing = false;
    EXPECT_TRUE (m_recorder.writeAllRecords ("table", ZuJuceDataTextFormat::table()));
    EXPECT_EQ (m_writer.textOf ("table"), ",a,b,\n0,1.0000,3.0000,\n1,2.0000,4.0000,\n");
    EXPECT_TRUE (m_recorder.getRecords().isEmpty());
    // The successful retry adds no further log line.
    EXPECT_EQ (m_log.lines.size(), 1);
}

TEST_F (ZuJuceDataRecorderTest, WithoutRecordsTheTargetIsEmptied)
{
    const auto file = m_writer.folder.getChildFile ("old.txt");
    ASSERT_TRUE (file.replaceWithText ("old contents"));

    // With no records the write still succeeds and leaves an empty file where the old one was.
    EXPECT_TRUE (m_recorder.writeAllRecords ("old", ZuJuceDataTextFormat::table()));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);
}

TEST_F (ZuJuceDataRecorderTest, LongAndWideValuesAreWrittenWhole)
{
    // At most 2050 rows however long the records are.
    std::vector<float> many (3000, 1.0f);
    m_recorder.addRecord ("many", false, many.data(), (int) many.size());
    ASSERT_TRUE (m_recorder.writeAllRecords ("many", ZuJuceDataTextFormat::table()));
    const auto lines = juce::StringArray::fromLines (m_writer.textOf ("many").trimEnd());
    // 3000 values give a header plus 2050 rows, indexed 0 to 2049.
    EXPECT_EQ (lines.size(), 1 + 2050);
    EXPECT_EQ (lines[2050], "2049,1.0000,");

    // 2^127 takes 44 characters: no fixed room per value cuts it.
    const float wide = std::ldexp (1.0f, 127);
    m_recorder.addRecord ("wide", false, &wide, 1);
    const float negative = -wide;
    m_recorder.addRecord ("negative", false, &negative, 1);
    ASSERT_TRUE (m_recorder.writeAllRecords ("wide", ZuJuceDataTextFormat::table()));
    // 2^127 prints as 39 integer digits and four decimals, the negative value with a leading
    // minus.
    EXPECT_EQ (m_writer.textOf ("wide"),
               ",wide,negative,\n0,170141183460469231731687303715884105728.0000,-170141183460469231731687303715884105728.0000,\n");
}

TEST_F (ZuJuceDataRecorderTest, ComplexValuesAndStoresBecomeRecords)
{
    const ComplexType<double> bins[] = { { 1.0, -1.0 }, { 2.5, 0.25 } };
    // A complex record splits into ".Re" and ".Im" records holding the real and imaginary parts;
    // the decibel flag is checked on the real one.
    m_recorder.addComplexRecord ("spectrum", true, bins, 2);

    FreqDataStore<double> store (2, 4);
    for (int i = 0; i < store.getNumValues(); ++i)
        store.getData()[i] = i * 0.5;
    // A store becomes one record holding all its values, channel after channel: 2 channels × (4 /
    // 2 + 1) bins give 6 values.
    m_recorder.addRecord ("store", false, store);

    const auto& records = m_recorder.getRecords();
    ASSERT_EQ (records.size(), 3);
    EXPECT_EQ (records[0].name, "spectrum.Re");
    EXPECT_EQ (records[0].values, juce::Array<float> (1.0f, 2.5f));
    EXPECT_TRUE (records[0].inDecibels);
    EXPECT_EQ (records[1].name, "spectrum.Im");
    EXPECT_EQ (records[1].values, juce::Array<float> (-1.0f, 0.25f));
    EXPECT_EQ (records[2].name, "store");
    EXPECT_EQ (records[2].values, juce::Array<float> (0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f));
    EXPECT_FALSE (records[2].inDecibels);
}

TEST_F (ZuJuceDataRecorderTest, DesktopFileNames)
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    // The test environment places the desktop inside the temporary root, so these files land
    // there.
    ASSERT_TRUE (desktop.isAChildOf (juce::File (zu::test::temporaryRoot()))) << "tests never name the real desktop";

    juce::StringArray names;
    for (int i = 0; i < 6; ++i)
    {
        // Successive calls name train, test and validate, then dataset4 onwards, each ending in
        // ".dat" and placed on the desktop.
        const auto file = m_recorder.getNextDataSetFile();
        EXPECT_EQ (file.getParentDirectory(), desktop);
        names.add (file.getFileName());
    }
    EXPECT_EQ (names, juce::StringArray ("train.dat", "test.dat", "validate.dat", "dataset4.dat", "dataset5.dat", "dataset6.dat"));

    // getTableFile is static and gives "<name>.csv" on the desktop.
    EXPECT_EQ (ZuJuceDataRecorder::getTableFile ("levels"), desktop.getChildFile ("levels.csv"));
}

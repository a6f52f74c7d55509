#pragma once

#include "dsp/ComplexType.h"
#include "core/audio/FreqDataStore.h"

#include <juce_core/juce_core.h>

/** One named column of values for a ZuJuceDataRecorder. */
struct ZuJuceDataRecord
{
    juce::String name;

    /** Values are written as 20 x log10 of the stored value. */
    bool inDecibels = false;

    juce::Array<float> values;
};

/** How a ZuJuceDataRecorder lays out its text. */
struct ZuJuceDataTextFormat
{
    juce::String separator;

    /** One column per record (a table); otherwise one line per record. */
    bool byColumns = true;

    /** A header line of names (by columns) or sample indices (by lines), and row labels. */
    bool withHeaders = true;

    /** By lines: the last values of each record, written on a line of their own. */
    int outputCount = 0;

    /** Comma-separated table with names and sample indices. */
    static ZuJuceDataTextFormat table() { return { ",", true, true, 0 }; }

    /** Training data: per record a line of inputs and a line with the one output. */
    static ZuJuceDataTextFormat dataSet() { return { " ", false, false, 1 }; }
};

//==============================================================================
/** Collects named columns of float values (measurements, spectra) and writes
    them as text: comma-separated tables for inspection, or data sets ("train",
    "test", "validate") of inputs and outputs for training a model.

    Where text goes is up to a Writer: it names the file for a data set's name
    and stores the text. getTableFile() and getNextDataSetFile() give the
    files on the user's desktop a writer may choose; appendDataSetHeader()
    adds the count line a data-set file starts with.

    Threads: one thread at a time, never the audio thread (it allocates and
    writes files); no lock. The records and the text format are plain values.
*/
class ZuJuceDataRecorder
{
public:
    /** Where the recorder's text goes. */
    class Writer
    {
    public:
        virtual ~Writer() = default;

        /** The file that the text for this data set's name goes to. */
        virtual juce::File getFileForName (const juce::String& name) = 0;

        /** Stores the text in the file. @returns false when it could not be written */
        virtual bool writeText (const juce::File& file, const juce::String& text) = 0;
    };

    /** Values of longer records beyond this count are not written. */
    static constexpr int maxValuesWritten = 2050;

    explicit ZuJuceDataRecorder (Writer& writer);

    //==============================================================================
    /** Appends a record of the first count values. */
    void addRecord (const juce::String& name, bool inDecibels, const float* values, int count);

    /** Appends two records: name + ".Re" with the real parts and name + ".Im" with the imaginary parts. */
    void addComplexRecord (const juce::String& name, bool inDecibels, const ComplexType<double>* values, int count);

    /** Appends a record of all values of the store, channel after channel. */
    void addRecord (const juce::String& name, bool inDecibels, const FreqDataStore<double>& store);

    const juce::Array<ZuJuceDataRecord>& getRecords() const noexcept { return m_records; }
    void clearRecords() { m_records.clear(); }

    //==============================================================================
    /** Writes all records in this format to the writer's file for the name, then clears them.
        Every record is cut to the shortest one (at most maxValuesWritten values).
        Without records the file is replaced by an empty one.
        @returns false when the writer failed; the records are then kept */
    bool writeAllRecords (const juce::String& name, const ZuJuceDataTextFormat& format);

    /** Writes all records as a data set whose last outputCount values of each record are outputs. */
    bool writeDataSet (const juce::String& name, int outputCount);

    //==============================================================================
    /** The desktop file of the next data set: "train.dat", "test.dat", "validate.dat",
        then "dataset4.dat", "dataset5.dat" and so on. Each call moves on by one. */
    juce::File getNextDataSetFile();

    /** The desktop file name + ".csv". */
    static juce::File getTableFile (const juce::String& name);

    /** Appends "<records> <inputs> <outputs>\n" for the records held now and the output
        count of the last data set, followed by the text. */
    bool appendDataSetHeader (const juce::File& file, const juce::String& text) const;

    /** Appends the text as 8-bit text without a byte-order mark. */
    static bool appendText (const juce::File& file, const juce::String& text);

    /** Seconds since 1970, for writers that stamp their files. */
    static juce::int64 getCurrentTimeSeconds();

private:
    juce::String createText (const ZuJuceDataTextFormat& format) const;

    Writer& m_writer;
    juce::Array<ZuJuceDataRecord> m_records;
    int m_dataSetCounter = 0;
    int m_outputCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceDataRecorder)
};

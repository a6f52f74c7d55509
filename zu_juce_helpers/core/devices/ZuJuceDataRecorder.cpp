/*
 * Collects named columns of float values and turns them into text for the recorder's writer. The
 * add functions copy the caller's data into records, narrowing doubles and complex parts to float.
 * createText cuts every record to the shortest one and lays the values out in one of two ways: a
 * table with one column per record, or data-set lines that keep inputs and outputs apart.
 * writeAllRecords hands that text to the Writer and clears the records only after the write
 * succeeds. The remaining helpers choose desktop files, prepend a data-set count line and append
 * text.
 */
#include "core/devices/ZuJuceDataRecorder.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Levels: 20 x log10 in double precision; anything below 1e-10 reads as -1e10 dB.
double toDecibels (double value) { return value < 1.0e-10 ? -1.0e10 : 20.0 * std::log10 (value); }

void appendNumber (std::string& text, double value)
{
    // "%.4f" of the largest double takes 316 characters.
    char number[400];
    // snprintf returns the length the whole number needed, so the append is capped at what fits
    // before the terminator; a result of zero or below appends nothing.
    const int length = std::snprintf (number, sizeof (number), "%.4f", value);
    if (length > 0)
        text.append (number, (size_t) juce::jmin (length, (int) sizeof (number) - 1));
}

void appendRecordValue (std::string& text, const ZuJuceDataRecord& record, int index, bool asStored)
{
    // An index past the record's end reads as 0; createText never asks for one, because it stops
    // at the shortest record.
    const double value = juce::isPositiveAndBelow (index, record.values.size()) ? (double) record.values.getUnchecked (index) : 0.0;
    // In a decibel record, a value of 0.5 is written as -6.0206 unless asStored is set, in which
    // case it is written as 0.5000; zero and negative values fall below the floor and print as
    // -10000000000.0000.
    appendNumber (text, (record.inDecibels && ! asStored) ? toDecibels (value) : value);
}
} // namespace

ZuJuceDataRecorder::ZuJuceDataRecorder (Writer& writer)
    : m_writer (writer)
{
}

//==============================================================================
void ZuJuceDataRecorder::addRecord (const juce::String& name, bool inDecibels, const float* values, int count)
{
    ZuJuceDataRecord record { name, inDecibels, {} };
    // A null pointer or a count of 0 still adds an empty record, and one empty record makes
    // createText write no values at all.
    if (values != nullptr && count > 0)
        record.values.addArray (values, count);

    m_records.add (std::move (record));
}

void ZuJuceDataRecorder::addComplexRecord (const juce::String& name, bool inDecibels, const ComplexType<double>* values, int count)
{
    ZuJuceDataRecord real { name + ".Re", inDecibels, {} };
    ZuJuceDataRecord imaginary { name + ".Im", inDecibels, {} };

    if (values != nullptr && count > 0)
    {
        // Storage is reserved once so that the adds in the loop do not reallocate; both parts are
        // narrowed from double to float.
        real.values.ensureStorageAllocated (count);
        imaginary.values.ensureStorageAllocated (count);
        for (int i = 0; i < count; ++i)
        {
            real.values.add ((float) values[i].re);
            imaginary.values.add ((float) values[i].im);
        }
    }

    m_records.add (std::move (real));
    m_records.add (std::move (imaginary));
}

void ZuJuceDataRecorder::addRecord (const juce::String& name, bool inDecibels, const FreqDataStore<double>& store)
{
    ZuJuceDataRecord record { name, inDecibels, {} };
    const int count = store.getNumValues();
    if (const auto* values = store.getData(); values != nullptr && count > 0)
    {
        record.values.ensureStorageAllocated (count);
        for (int i = 0; i < count; ++i)
            record.values.add ((float) values[i]);
    }

    m_records.add (std::move (record));
}

//==============================================================================
juce::String ZuJuceDataRecorder::createText (const ZuJuceDataTextFormat& format) const
{
    // Example: records of 3000 and 1025 values give n = 1025, while a single record of 3000 values
    // gives 2050.
    int n = maxValuesWritten;
    for (const auto& record : m_records)
        n = juce::jmin (n, record.values.size());

    const auto separator = format.separator.toStdString();
    std::string text;

    if (format.byColumns)
    {
        if (format.withHeaders)
        {
            // The leading separator leaves an empty cell above the column of row indices; every
            // cell, including the last, is followed by a separator.
            text += separator;
            for (const auto& record : m_records)
                text += record.name.toStdString() + separator;
            text += "\n";
        }

        for (int i = 0; i < n; ++i)
        {
            if (format.withHeaders)
                text += std::to_string (i) + separator;

            for (const auto& record : m_records)
            {
                appendRecordValue (text, record, i, false);
                text += separator;
            }
            text += "\n";
        }
    }
    else
    {
        // Example: n = 10 with outputCount 1 puts values 0 to 8 on one line and value 9 on the
        // next; an outputCount above n makes every value an output.
        const int numOutputs = juce::jlimit (0, n, format.outputCount);
        const int numInputs = n - numOutputs;

        if (format.withHeaders)
        {
            text += separator;
            for (int i = 0; i < n; ++i)
                text += std::to_string (i) + separator;
            text += "\n";
        }

        for (const auto& record : m_records)
        {
            if (format.withHeaders)
                text += record.name.toStdString() + separator;

            for (int i = 0; i < numInputs; ++i)
            {
                appendRecordValue (text, record, i, false);
                text += separator;
            }
            text += "\n";

            // Outputs are targets: always written as stored.
            if (format.outputCount > 0)
            {
                for (int i = numInputs; i < n; ++i)
                {
                    appendRecordValue (text, record, i, true);
                    text += separator;
                }
                text += "\n";
            }
        }
    }

    // Names entered the text through toStdString as UTF-8, so the text is decoded as UTF-8 using
    // its explicit length.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool ZuJuceDataRecorder::writeAllRecords (const juce::String& name, const ZuJuceDataTextFormat& format)
{
    // With no records the writer still receives an empty text, so the file is replaced.
    const auto text = m_records.isEmpty() ? juce::String() : createText (format);
    const auto file = m_writer.getFileForName (name);

    if (! m_writer.writeText (file, text))
    {
        juce::Logger::writeToLog ("ERROR: ZuJuceDataRecorder could not write \"" + file.getFullPathName() + "\"; the "
                                  + juce::String (m_records.size()) + " records are kept");
        return false;
    }

    // Records are cleared only after the writer succeeds, so a failed write can be retried with
    // the same data.
    m_records.clear();
    return true;
}

bool ZuJuceDataRecorder::writeDataSet (const juce::String& name, int outputCount)
{
    // Stored before writing so that appendDataSetHeader, which reads it, reports this data set's
    // output count; the records are still present during writeText because they are cleared
    // afterwards.
    m_outputCount = outputCount;

    auto format = ZuJuceDataTextFormat::dataSet();
    format.outputCount = outputCount;
    return writeAllRecords (name, format);
}

//==============================================================================
juce::File ZuJuceDataRecorder::getNextDataSetFile()
{
    static const char* const names[] = { "train", "test", "validate" };

    // Calls 0, 1 and 2 take the fixed names; call 3 gives "dataset4", which is the index plus one.
    const int index = m_dataSetCounter++;
    const juce::String name = index < (int) std::size (names) ? juce::String (names[index]) : "dataset" + juce::String (index + 1);
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile (name + ".dat");
}

juce::File ZuJuceDataRecorder::getTableFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile (name + ".csv");
}

bool ZuJuceDataRecorder::appendDataSetHeader (const juce::File& file, const juce::String& text) const
{
    // The input count comes from the first record's full length, not the cut length createText
    // uses. Example: 5 records of 10 values with output count 1 give "5 9 1".
    const int numValues = m_records.isEmpty() ? 0 : m_records.getReference (0).values.size();
    const auto header = juce::String (m_records.size()) + " " + juce::String (numValues - m_outputCount) + " "
                        + juce::String (m_outputCount) + "\n";
    return appendText (file, header + text);
}

bool ZuJuceDataRecorder::appendText (const juce::File& file, const juce::String& text)
{
    // The text is written without Unicode and without a byte-order mark, and the last argument
    // makes every line ending "\n".
    return file.appendText (text, false, false, "\n");
}

// Integer division drops the milliseconds, so 1999 ms gives 1 second.
juce::int64 ZuJuceDataRecorder::getCurrentTimeSeconds() { return juce::Time::currentTimeMillis() / 1000; }

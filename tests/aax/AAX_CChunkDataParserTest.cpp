#include "ZuAaxTest.h"

#include "AAX_CChunkDataParser.h"
#include "ZuAaxHostChunk.h"

#include <cstring>
#include <optional>
#include <set>

namespace
{
using Bytes = std::vector<unsigned char>;
using AAX_CChunkDataParserTest = ZuAaxTest;

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

const Bytes header { 1, 1, 1, 1 };

/** What the parser writes, in a record of exactly the size it asks for. */
Bytes written (const AAX_CChunkDataParser& parser)
{
    ZuAaxHostChunk chunk ((size_t) parser.GetChunkDataSize());
    chunk.setSizeField (-1);
    EXPECT_EQ (parser.GetChunkData (chunk.record()), AAX_SUCCESS);
    EXPECT_EQ (chunk.sizeField(), parser.GetChunkDataSize());
    return chunk.data();
}

AAX_CChunkDataParser readBack (const Bytes& data)
{
    ZuAaxHostChunk chunk (data);
    AAX_CChunkDataParser parser;
    parser.ReadChunkData (chunk.record());
    return parser;
}

/** "type name value" for each entry, the value as its bits in hex or its text. */
std::vector<std::string> entriesOf (const AAX_CChunkDataParser& parser)
{
    std::vector<std::string> entries;
    for (const auto& value : parser.Values())
    {
        char number[24];
        std::snprintf (number, sizeof (number), "%llx", (unsigned long long) value.number);
        entries.push_back (std::to_string (value.type) + " " + value.name.Get() + " " + (value.type == AAX_ChunkValue::stringType ? value.text.Get() : number));
    }
    return entries;
}

/** One entry of every type, as a writer of the format lays it out. */
const Bytes everyType = header
                        + Bytes { 'f', '_', 'F', 0, 0x3F, 0x80, 0, 0 } // float 1.0
                        + Bytes { 'l', '_', 'L', 'v', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE } // int32 -2
                        + Bytes { 'd', '_', 'D', 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0 } // double 0.5
                        + Bytes { 's', '_', 'S', 0, 0x80, 0x01, 0, 0 } // int16 0x8001
                        + Bytes { 'r', '_', 'R', 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0 }; // string "abcd"
} // namespace

TEST_F (AAX_CChunkDataParserTest, WritesTheFormatsExamples)
{
    AAX_CChunkDataParser parser;
    EXPECT_EQ (parser.GetChunkDataSize(), 4);
    EXPECT_EQ (written (parser), header);

    parser.AddInt32 ("Gn", 1);
    EXPECT_EQ (parser.GetChunkDataSize(), 16);
    EXPECT_EQ (written (parser), header + Bytes ({ 0x6C, 0x5F, 0x47, 0x6E, 0, 0, 0, 0, 0, 0, 0, 1 }));

    parser.Clear();
    parser.AddDouble ("FourteenChars.", 0.5); // 2 + 14 + 1 = 17, padded to 20
    const Bytes name { 'd', '_', 'F', 'o', 'u', 'r', 't', 'e', 'e', 'n', 'C', 'h', 'a', 'r', 's', '.', 0, 0, 0, 0 };
    EXPECT_EQ (written (parser), header + name + Bytes ({ 0x3F, 0xE0, 0, 0, 0, 0, 0, 0 }));

    parser.Clear();
    parser.AddString ("a", "abc");
    parser.AddString ("b", "abcd");
    parser.AddInt32 ("c", 2);
    const Bytes expected = header
                           + Bytes { 'r', '_', 'a', 0, 'a', 'b', 'c', 0 }
                           + Bytes { 'r', '_', 'b', 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0 }
                           + Bytes { 'l', '_', 'c', 0, 0, 0, 0, 2 };
    EXPECT_EQ (written (parser), expected);
}

TEST_F (AAX_CChunkDataParserTest, EveryTypeRoundTrips)
{
    auto parser = readBack (everyType);
    EXPECT_EQ (entriesOf (parser), (std::vector<std::string> { "1 F 3f800000", "2 Lv fffffffe", "3 D 3fe0000000000000", "4 S 8001", "5 R abcd" }));
    EXPECT_EQ (written (parser), everyType);

    double d = 0;
    int32_t i = 0;
    AAX_CString text;
    EXPECT_TRUE (parser.FindDouble ("D", &d));
    EXPECT_EQ (d, 0.5);
    EXPECT_TRUE (parser.FindInt32 ("Lv", &i));
    EXPECT_EQ (i, -2);
    EXPECT_TRUE (parser.FindString ("R", &text));
    EXPECT_STREQ (text.Get(), "abcd");
}

TEST_F (AAX_CChunkDataParserTest, LookUpsWantTheirOwnType)
{
    AAX_CChunkDataParser parser;
    parser.AddInt32 ("Gain", 3);
    parser.AddDouble ("Trim", 0.25);
    parser.AddString ("", "empty name");

    double d = -1;
    int32_t i = -1;
    AAX_CString text ("untouched");
    EXPECT_FALSE (parser.FindDouble ("Gain", &d));
    EXPECT_FALSE (parser.FindInt32 ("Trim", &i));
    EXPECT_FALSE (parser.FindString ("Gain", &text));
    EXPECT_FALSE (parser.FindDouble ("Missing", &d));
    EXPECT_FALSE (parser.FindInt32 ("gain", &i));
    EXPECT_EQ (d, -1);
    EXPECT_EQ (i, -1);
    EXPECT_STREQ (text.Get(), "untouched");

    EXPECT_TRUE (parser.FindString (nullptr, &text));
    EXPECT_STREQ (text.Get(), "empty name");
}

TEST_F (AAX_CChunkDataParserTest, LookUpsWrapRoundFromTheLastHit)
{
    AAX_CChunkDataParser parser;
    for (const char* name : { "A", "B", "C", "B" })
        parser.AddInt32 (name, name[0]);

    EXPECT_EQ (parser.FindIndex ("A"), 0);
    EXPECT_EQ (parser.FindIndex ("B"), 1);
    EXPECT_EQ (parser.FindIndex ("B"), 3); // the search goes on after the last hit
    EXPECT_EQ (parser.FindIndex ("B"), 1); // and wraps round
    EXPECT_EQ (parser.FindIndex ("C"), 2);
    EXPECT_EQ (parser.FindIndex ("A"), 0);
    EXPECT_EQ (parser.FindIndex ("Z"), -1);
    EXPECT_EQ (parser.FindIndex ("B"), 1); // a miss leaves the start where it was
}

TEST_F (AAX_CChunkDataParserTest, OnlyTheFirstLetterOfAPrefixCounts)
{
    // "dX" is a double; "q_" is unknown: no value, and reading goes on after its name.
    const auto parser = readBack (header
                                  + Bytes { 'd', 'X', 'D', 0, 0x40, 0, 0, 0, 0, 0, 0, 0 }
                                  + Bytes { 'q', '_', 'Q', 0 }
                                  + Bytes { 'l', '_', 'L', 0, 0, 0, 0, 5 });
    EXPECT_EQ (entriesOf (parser), (std::vector<std::string> { "3 D 4000000000000000", "0 Q 0", "2 L 5" }));
}

TEST_F (AAX_CChunkDataParserTest, ForeignHeadersAndShortRecordsReadAsNothing)
{
    struct Case
    {
        const char* name;
        Bytes data;
        int32_t sizeField;
    };
    const Case cases[] {
        { "other header", Bytes { 1, 1, 1, 2, 'l', '_', 'L', 0, 0, 0, 0, 5 }, 12 },
        { "header only", header, 4 },
        { "short", Bytes { 1, 1, 1 }, 3 },
        { "empty", Bytes {}, 0 },
        { "negative size", everyType, -8 },
    };
    for (const auto& c : cases)
    {
        ZuAaxHostChunk chunk (c.data);
        chunk.setSizeField (c.sizeField);
        chunk.record()->version = 9;
        AAX_CChunkDataParser parser;
        parser.AddInt32 ("old", 1);
        parser.ReadChunkData (chunk.record());
        EXPECT_TRUE (parser.Values().empty()) << c.name;
        EXPECT_EQ (parser.Version(), 9) << c.name;
    }

    AAX_CChunkDataParser parser;
    parser.ReadChunkData (nullptr);
    EXPECT_EQ (parser.Version(), -1);
}

// Under AddressSanitizer too: each record holds exactly the bytes its size claims.
TEST_F (AAX_CChunkDataParserTest, TruncatedRecordsKeepTheEntriesBeforeTheCut)
{
    // The size each entry of everyType needs to be read whole: the float ends at
    // 12, the integer at 24, the double at 36, the 16-bit value after its two
    // bytes at 42, the string after its NUL at 53.
    const size_t needed[] = { 12, 24, 36, 42, 53 };
    const auto whole = entriesOf (readBack (everyType));

    for (size_t size = 0; size <= everyType.size(); ++size)
    {
        SCOPED_TRACE (size);
        size_t complete = 0;
        while (complete < std::size (needed) && needed[complete] <= size)
            ++complete;

        const auto parser = readBack (Bytes (everyType.begin(), everyType.begin() + (std::ptrdiff_t) size));
        EXPECT_EQ (entriesOf (parser), std::vector<std::string> (whole.begin(), whole.begin() + (std::ptrdiff_t) complete));

        // Whatever was read writes back within its own size.
        written (parser);
    }
}

TEST_F (AAX_CChunkDataParserTest, OverlongTextsStopReading)
{
    // A name without an end within 255 bytes is cut, and its value read from inside it.
    const Bytes longName = header + Bytes { 'l', '_' } + Bytes (300, 'n') + Bytes { 0, 0, 0, 0 };
    const auto cut = readBack (longName);
    ASSERT_FALSE (cut.Values().empty());
    EXPECT_EQ (cut.Values()[0].name.Length(), 253u);
    written (cut);

    // A string value longer than 255 bytes ends reading; the entry before it stays.
    const Bytes longString = header + Bytes { 'l', '_', 'A', 0, 0, 0, 0, 7 } + Bytes { 'r', '_', 'B', 0 } + Bytes (300, 's') + Bytes { 0, 0, 0, 0 };
    EXPECT_EQ (entriesOf (readBack (longString)), std::vector<std::string> { "2 A 7" });

    // One of exactly 255 bytes is kept.
    Bytes fits = header + Bytes { 'r', '_', 'B', 0 } + Bytes (255, 's') + Bytes { 0 };
    const auto kept = readBack (fits);
    ASSERT_EQ (kept.Values().size(), 1u);
    EXPECT_EQ (kept.Values()[0].text.Length(), 255u);

    // A string whose end lies past the size ends reading too.
    EXPECT_TRUE (readBack (header + Bytes { 'r', '_', 'B', 0, 'x', 'y' }).Values().empty());
}

// A chunk is whole when every byte belongs to the header or to a complete
// entry of a known type: what the writer makes. Anything else is refused by
// the effect parameters, so it must never read as whole.
TEST_F (AAX_CChunkDataParserTest, OnlyWhatTheWriterMakesReadsWhole)
{
    const auto readsWhole = [] (const Bytes& data, std::optional<int32_t> sizeField = std::nullopt) {
        ZuAaxHostChunk chunk (data);
        if (sizeField)
            chunk.setSizeField (*sizeField);
        AAX_CChunkDataParser parser;
        return parser.ReadChunkData (chunk.record());
    };

    AAX_CChunkDataParser writer;
    writer.AddDouble ("Gain", 0.25);
    writer.AddInt32 ("Mode", -3);
    writer.AddString ("Name", AAX_CString ("abc"));

    struct Case
    {
        const char* name;
        Bytes data;
        bool whole;
    };
    const Case cases[] {
        { "every type", everyType, true },
        { "written by the writer", written (writer), true },
        { "header only", header, true },
        { "empty", Bytes {}, false },
        { "short header", Bytes { 1, 1, 1 }, false },
        { "other header", Bytes { 1, 1, 1, 2, 'l', '_', 'L', 0, 0, 0, 0, 5 }, false },
        { "unknown prefix", header + Bytes { 'q', '_', 'Q', 0 }, false },
        { "prefix of one letter", header + Bytes { 'l', 0, 0, 0, 0, 0, 0, 5 }, false },
        { "empty entry", header + Bytes { 0, 0, 0, 0 }, false },
        { "name without its end", header + Bytes { 'l', '_', 'L', 'L' }, false },
        { "name longer than 255 bytes", header + Bytes { 'l', '_' } + Bytes (300, 'n') + Bytes { 0, 0, 0, 0 }, false },
        { "string without its end", header + Bytes { 'r', '_', 'B', 0, 'x', 'y' }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readsWhole (c.data), c.whole) << c.name;

    EXPECT_FALSE (readsWhole (everyType, -8)) << "negative size";
    AAX_CChunkDataParser parser;
    EXPECT_FALSE (parser.ReadChunkData (nullptr));

    // Cut anywhere but after an entry (or inside the padding after the last), it is not whole.
    const std::set<size_t> wholeSizes { 4, 12, 24, 36, 42, 43, 44, 53, 54, 55, 56 };
    ASSERT_EQ (everyType.size(), 56u);
    for (size_t size = 0; size <= everyType.size(); ++size)
        EXPECT_EQ (readsWhole (Bytes (everyType.begin(), everyType.begin() + (std::ptrdiff_t) size)), wholeSizes.count (size) != 0) << size;
}

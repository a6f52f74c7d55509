/*
 * Checks nextPlugInId on a base code plus an index. The last character steps through 63 accepted
 * characters in a fixed order and then carries into the third character. Indices 0 to 125 each
 * give a distinct id, and index 126 gives 0xFFFFFFFF with one failed assertion.
 */
#include "ZuJuceAvidPlugIdGenerator.h"
#include "ZuAaxProductIdentity.h"
#include "../ZuAaxTest.h"

#include <set>
#include <string>
#include <vector>

using zu::aax::fourCharCode;
using zu::aax::nextPlugInId;

namespace
{
// Reads the code back as four characters, most significant byte first, so the index 0 case prints
// as its base "VP00".
std::string characters (uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += (char) ((code >> shift) & 0xFF);
    return text;
}

class ZuJuceAvidPlugIdGeneratorTest : public ZuAaxTest
{
};
} // namespace

TEST_F (ZuJuceAvidPlugIdGeneratorTest, IndicesRunThroughTheAcceptedCharacters)
{
    // Index 63 wraps the last character back to '0' and raises the third to '1'; 111 and 125 land
    // where 48 and 62 did, one step up.
    const std::pair<uint32_t, const char*> cases[] {
        { 0, "VP00" },
        { 9, "VP09" },
        { 10, "VP0:" },
        { 11, "VP0o" },
        { 12, "VP0r" },
        { 13, "VP0q" },
        { 14, "VP0s" },
        { 15, "VP0t" },
        { 16, "VP0u" },
        { 17, "VP0A" },
        { 42, "VP0Z" },
        { 43, "VP0v" },
        { 46, "VP0y" },
        { 47, "VP0_" },
        { 48, "VP0z" },
        { 49, "VP0a" },
        { 62, "VP0n" },
        { 63, "VP10" },
        { 111, "VP1z" },
        { 125, "VP1n" },
    };
    for (const auto& [index, expected] : cases)
        EXPECT_EQ (characters (nextPlugInId (fourCharCode ("VP00") + index)), expected) << index;
}

TEST_F (ZuJuceAvidPlugIdGeneratorTest, TheFirst126IndicesGiveDistinctIds)
{
    std::set<uint32_t> ids;
    for (uint32_t index = 0; index < 126; ++index)
        ids.insert (nextPlugInId (fourCharCode ("BXL0") + index));
    EXPECT_EQ (ids.size(), 126u);
    // 0xFFFFFFFF is what running out returns, so no valid index may produce it.
    EXPECT_EQ (ids.count (0xFFFFFFFFu), 0u);
}

TEST_F (ZuJuceAvidPlugIdGeneratorTest, RunningOutFailsAndTellsTheHost)
{
    startTrace();
    EXPECT_EQ (nextPlugInId (fourCharCode ("VP00") + 126), 0xFFFFFFFFu);

    EXPECT_EQ (assertions(), (std::vector<std::string> { "../../zu_juce_helpers/ZuJuceAvidPlugIdGenerator:96 false" }));
}

#include "ZuJuceAvidPlugIdGenerator.h"

#include "AAX_CHostTrace.h"

#include <juce_core/juce_core.h>

namespace zu::aax
{

namespace
{
constexpr int tableSize = 65;
// The first 53 characters agree; the search table's last 12 are the bytes an
// addition runs into, the result table's the characters they stand for.
constexpr char searchTable[] = "-0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmn;,=<>?@[\\]^`";
constexpr char resultTable[] = "-0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
static_assert (sizeof (searchTable) == tableSize + 1 && sizeof (resultTable) == tableSize + 1);

int positionInSearchTable (uint8_t byte) noexcept
{
    for (int k = 0; k < tableSize; ++k)
        if ((uint8_t) searchTable[k] == byte)
            return k;
    return -1;
}

uint32_t withLowByte (uint32_t code, int position) noexcept
{
    return (code & 0xFFFFFF00u) | (uint8_t) resultTable[position];
}
} // namespace

uint32_t nextPlugInId (uint32_t code)
{
    const auto low = (uint8_t) (code & 0xFF);
    if (const int k = positionInSearchTable (low); k >= 0)
        return withLowByte (code, k);

    // Past the last character: carry into the third character.
    if (const int k = positionInSearchTable ((uint8_t) (low - 63)); k >= 0)
        return withLowByte (code + 255, k);

    const char* const text = " creating a plugin with more channel configs than is supported by the current system. "
                             "This will cause an invalid plugID. Please implement a system that allows for more plugIDs, "
                             "such as incrementing the second to last charcter.";
    juce::Logger::writeToLog (text);
    juce::Logger::outputDebugString (text);
    AAX_CHostTrace::ReportAssertion ("../../zu_juce_helpers/ZuJuceAvidPlugIdGenerator", 96, "false");
    return 0xFFFFFFFFu;
}

} // namespace zu::aax

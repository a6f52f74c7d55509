/*
 * Checks FFTWindow against hand-computed coefficient tables, then checks that long windows are
 * symmetric with a centre of 1, and finally checks how apply and applyToBuffer multiply samples.
 * Each table case builds a window of a given count and type, reads its table through tableOf, and
 * compares every coefficient within 1e-5. An unknown type number is expected to give an all-zero
 * table of the requested length.
 */
#include "spectral/shapes/FFTWindow.h"

#include <gtest/gtest.h>

using zu::spectral::FFTWindow;

namespace
{
struct WindowCase
{
    const char* name;
    int count;
    int type;
    std::vector<float> expected;
};

// Copies the getCount() coefficients that start at getTable() into a vector, so a whole table can
// be compared index by index.
std::vector<float> tableOf (const FFTWindow& window)
{
    return { window.getTable(), window.getTable() + window.getCount() };
}
} // namespace

TEST (FFTWindowTest, TablesOfEachType)
{
    // A one-point Hann window is expected to be 1, because its only coefficient is the centre.
    // Every three-point case that is not rectangular peaks at 1 in the middle.
    const WindowCase cases[] = {
        { "Hann of 5", 5, FFTWindow::hann, { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f } },
        { "rectangular of 1", 1, FFTWindow::rectangular, { 1.0f } },
        { "rectangular of 3", 3, FFTWindow::rectangular, { 1.0f, 1.0f, 1.0f } },
        { "unknown type 7", 4, 7, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "unknown type 7 of 1", 1, 7, { 0.0f } },
        { "Hamming of 3", 3, FFTWindow::hamming, { 0.07672f, 1.0f, 0.07672f } },
        { "Blackman of 3", 3, FFTWindow::blackman, { 0.0f, 1.0f, 0.0f } },
        { "Blackman-Harris of 3", 3, FFTWindow::blackmanHarris, { 0.00006f, 1.0f, 0.00006f } },
        { "Hann of 1 (its centre)", 1, FFTWindow::hann, { 1.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FFTWindow window (c.count, c.type);
        // The count is checked first so that the loop below, which indexes expected by the table's
        // size, cannot read past the expected row.
        ASSERT_EQ (window.getCount(), (int) c.expected.size());
        const auto table = tableOf (window);
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_NEAR (table[i], c.expected[i], 1.0e-5f) << "coefficient " << i;
    }
}

TEST (FFTWindowTest, LongWindowsAreSymmetricAndPeakInTheMiddle)
{
    // Relies on the type values from hamming to blackmanHarris being consecutive, so the loop
    // visits each type between them.
    for (int type = FFTWindow::hamming; type <= FFTWindow::blackmanHarris; ++type)
    {
        SCOPED_TRACE (type);
        const FFTWindow window (1025, type);
        const auto* t = window.getTable();
        // Index 1024 - i mirrors i across the centre sample 512 of a 1025-point window.
        for (int i = 0; i < 1025; ++i)
            EXPECT_NEAR (t[i], t[1024 - i], 1.0e-6f);
        EXPECT_NEAR (t[512], 1.0f, 1.0e-4f);
    }
}

TEST (FFTWindowTest, ApplyMultipliesWithinTheTableAndMarksTheBufferUsed)
{
    const FFTWindow window (5, FFTWindow::hann);

    juce::AudioBuffer<float> buffer (2, 6);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 2.0f, 6);

    window.applyToBuffer (buffer);

    // The first five samples are 2 times the Hann table {0, 0.5, 1, 0.5, 0}. Sample 5 lies beyond
    // the window and keeps its 2.
    const float expected[] = { 0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 2.0f };
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ (buffer.getSample (ch, i), expected[i]) << ch << "/" << i;

    juce::AudioBuffer<float> cleared (1, 5);
    cleared.clear();
    window.applyToBuffer (cleared);
    // Even on an all-zero buffer, applying the window leaves the buffer no longer flagged as
    // cleared.
    EXPECT_FALSE (cleared.hasBeenCleared());

    // A block shorter than the window is windowed as far as it goes.
    float shortBlock[] = { 3.0f, 3.0f };
    window.apply (shortBlock, 2);
    EXPECT_FLOAT_EQ (shortBlock[0], 0.0f);
    // 3 × 0.5 = 1.5, because only the first two coefficients are used.
    EXPECT_FLOAT_EQ (shortBlock[1], 1.5f);
}

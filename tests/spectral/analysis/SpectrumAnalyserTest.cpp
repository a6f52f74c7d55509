#include "spectral/analysis/SpectrumAnalyser.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using zu::spectral::SpectrumAnalyser;

namespace
{
constexpr int fftSize = 1024;
constexpr int numBins = fftSize / 2 + 1;

/** A spectrum whose every bin has the given power (as {sqrt p, 0}). */
SpectrumAnalyser::ComplexStore::Ptr constantPower (double power, int channels = 2)
{
    SpectrumAnalyser::ComplexStore::Ptr store (new SpectrumAnalyser::ComplexStore (channels, fftSize));
    std::fill (store->getData(), store->getData() + store->getNumValues(), ComplexType<double> { std::sqrt (power), 0.0 });
    return store;
}

/** A spectrum with one power per bin. */
SpectrumAnalyser::ComplexStore::Ptr powers (const std::function<double (int channel, int bin)>& power)
{
    SpectrumAnalyser::ComplexStore::Ptr store (new SpectrumAnalyser::ComplexStore (2, fftSize));
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < numBins; ++k)
            store->getChannelData (c)[k] = { std::sqrt (power (c, k)), 0.0 };
    return store;
}

void expectAll (const SpectrumAnalyser::PowerStore& store, double expected)
{
    for (int i = 0; i < store.getNumValues(); ++i)
        ASSERT_NEAR (store.getData()[i], expected, 1.0e-7 * expected) << "value " << i; // the mean scales by a single-precision 1 / n
}

const SpectrumAnalyser::PowerStore& front (const SpectrumAnalyser& analyser)
{
    return *analyser.getPower (analyser.getFront());
}
} // namespace

TEST (SpectrumAnalyserTest, PowerOfEveryBinGoesToTheNewFront)
{
    SpectrumAnalyser analyser (2, fftSize, 48000.0f);
    SpectrumAnalyser::ComplexStore::Ptr frame (new SpectrumAnalyser::ComplexStore (2, fftSize));
    std::fill (frame->getData(), frame->getData() + frame->getNumValues(), ComplexType<double> { 3.0, 4.0 });

    analyser.update (frame);

    EXPECT_EQ (analyser.getFront(), 1);
    EXPECT_EQ (analyser.getFlipCount(), 1);
    expectAll (front (analyser), 25.0);
}

TEST (SpectrumAnalyserTest, UnseenFramesMergeTheirPeaksSeenFramesDoNot)
{
    // Bin by bin, the two frames cross: the merge keeps the larger of each.
    const auto first = powers ([] (int, int k) { return k % 2 == 0 ? 4.0 : 1.0; });
    const auto second = powers ([] (int, int k) { return k % 2 == 0 ? 2.0 : 3.0; });

    SpectrumAnalyser unseen (2, fftSize, 48000.0f);
    unseen.update (first);
    unseen.update (second);
    for (int k = 0; k < numBins; ++k)
        ASSERT_NEAR (front (unseen).getChannelData (1)[k], k % 2 == 0 ? 4.0 : 3.0, 1.0e-12) << k;

    SpectrumAnalyser seen (2, fftSize, 48000.0f);
    seen.update (first);
    seen.setFrontSeen();
    seen.update (second);
    for (int k = 0; k < numBins; ++k)
        ASSERT_NEAR (front (seen).getChannelData (1)[k], k % 2 == 0 ? 2.0 : 3.0, 1.0e-12) << k;
}

TEST (SpectrumAnalyserTest, FrozenFramesOverwriteTheFront)
{
    SpectrumAnalyser analyser (2, fftSize, 48000.0f);
    analyser.update (constantPower (5.0));
    analyser.setFrozen (true);
    analyser.update (constantPower (2.0));
    analyser.update (constantPower (1.0));

    EXPECT_EQ (analyser.getFront(), 1);
    EXPECT_EQ (analyser.getFlipCount(), 1);
    expectAll (front (analyser), 1.0);
    expectAll (*analyser.getPower (0), 0.0);
}

TEST (SpectrumAnalyserTest, FlipHoldPostponesTheExchangeAndAveragingReadsTheBackBuffer)
{
    SpectrumAnalyser analyser (2, fftSize, 48000.0f);
    analyser.setFlipHold (1);

    analyser.update (constantPower (7.0));
    EXPECT_TRUE (analyser.isFlipPending());
    EXPECT_EQ (analyser.getFront(), 0);
    EXPECT_EQ (analyser.getFlipCount(), 0);
    expectAll (*analyser.getPower (1), 7.0);

    analyser.updateAndAverage (constantPower (3.0));
    EXPECT_TRUE (analyser.isFlipPending());
    EXPECT_EQ (analyser.getFront(), 0);
    expectAll (*analyser.getPower (0), 3.0);
    expectAll (*analyser.getPower (1), 3.0);

    analyser.setFlipHold (0);
    analyser.update (constantPower (1.0));
    EXPECT_FALSE (analyser.isFlipPending());
    EXPECT_EQ (analyser.getFront(), 1);
}

TEST (SpectrumAnalyserTest, AveragingSumsEachFramesOwnPower)
{
    struct Case
    {
        const char* name;
        std::vector<double> frames;
        std::vector<double> means;
    };
    const Case cases[] = {
        { "rising", { 1.0, 2.0, 6.0 }, { 1.0, 1.5, 3.0 } },
        { "falling: the merged peak must not enter the sum", { 6.0, 2.0, 1.0 }, { 6.0, 4.0, 3.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyser analyser (2, fftSize, 48000.0f);
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            analyser.updateAndAverage (constantPower (c.frames[i]));
            expectAll (*analyser.getPower (0), c.means[i]);
            expectAll (*analyser.getPower (1), c.means[i]);
        }

        analyser.reset();
        EXPECT_EQ (analyser.getFront(), 0);
        expectAll (*analyser.getPower (0), 0.0);
        analyser.updateAndAverage (constantPower (9.0));
        expectAll (front (analyser), 9.0);
    }
}

TEST (SpectrumAnalyserTest, ClearBuffersZeroesBothPairs)
{
    SpectrumAnalyser analyser (2, fftSize, 48000.0f);
    analyser.setKeepComplex (true);
    analyser.update (constantPower (4.0));
    analyser.update (constantPower (4.0));
    EXPECT_EQ (analyser.getComplexCopy (0)->getData()[3].re, 2.0);

    analyser.clearBuffers();
    EXPECT_EQ (analyser.getFront(), 0);
    for (int i = 0; i < 2; ++i)
    {
        expectAll (*analyser.getPower (i), 0.0);
        EXPECT_EQ (analyser.getComplexCopy (i)->getData()[3], (ComplexType<double> {}));
    }
}

TEST (SpectrumAnalyserTest, TiltOfOneDecibelPerOctave)
{
    SpectrumAnalyser analyser (1, fftSize, 48000.0f);
    analyser.setWeighting (true, SpectrumAnalyser::tilt1dB);
    analyser.update (constantPower (1.0, 1));

    const auto* row = front (analyser).getChannelData (0);
    EXPECT_NEAR (row[21], 0.99478, 1.0e-5);
    EXPECT_NEAR (row[43], 1.2622, 1.0e-4);
    EXPECT_NEAR (row[1], 0.36182, 1.0e-5);
    EXPECT_EQ (row[0], row[1]);

    // Six dB per octave: four times the power an octave up.
    analyser.setWeighting (true, SpectrumAnalyser::tilt6dB);
    analyser.setFrontSeen();
    analyser.update (constantPower (1.0, 1));
    const auto* six = front (analyser).getChannelData (0);
    EXPECT_NEAR (six[256] / six[128], 3.981, 1.0e-3);
}

TEST (SpectrumAnalyserTest, WeightingCurvesMatchThePublishedTablePoints)
{
    // Bins every 0.5 Hz, so each table frequency is a bin.
    constexpr int bigFft = 65536;
    constexpr float sampleRate = 32768.0f;

    struct Curve
    {
        const char* name;
        int type;
        std::vector<std::pair<double, double>> hzAndDb; // IEC 61672-1, class 1 nominal
    };
    const Curve curves[] = {
        { "A", SpectrumAnalyser::aWeighting, { { 31.5, -39.4 }, { 63, -26.2 }, { 125, -16.1 }, { 250, -8.6 }, { 500, -3.2 }, { 1000, 0.0 }, { 2000, 1.2 }, { 4000, 1.0 }, { 8000, -1.1 }, { 16000, -6.6 } } },
        { "C", SpectrumAnalyser::cWeighting, { { 31.5, -3.0 }, { 63, -0.8 }, { 125, -0.2 }, { 250, 0.0 }, { 500, 0.0 }, { 1000, 0.0 }, { 2000, -0.2 }, { 4000, -0.8 }, { 8000, -3.0 }, { 16000, -8.5 } } },
        { "B", SpectrumAnalyser::bWeighting, { { 1000, 0.0 } } },
        { "D", SpectrumAnalyser::dWeighting, { { 1000, 0.0 } } },
    };

    for (const auto& curve : curves)
    {
        SCOPED_TRACE (curve.name);
        SpectrumAnalyser analyser (1, bigFft, sampleRate);
        analyser.setWeighting (true, curve.type);
        SpectrumAnalyser::ComplexStore::Ptr flat (new SpectrumAnalyser::ComplexStore (1, bigFft));
        std::fill (flat->getData(), flat->getData() + flat->getNumValues(), ComplexType<double> { 1.0, 0.0 });
        analyser.update (flat);

        const auto* row = front (analyser).getChannelData (0);
        for (const auto& [hz, db] : curve.hzAndDb)
            EXPECT_NEAR (10.0 * std::log10 (row[(int) (hz * 2.0)]), db, 0.2) << hz << " Hz";

        // Bin 0 (where every curve is 0) takes bin 1's gain.
        EXPECT_GT (row[1], 0.0);
        EXPECT_EQ (row[0], row[1]);
    }
}

TEST (SpectrumAnalyserTest, FramesAllocateNothing)
{
    SpectrumAnalyser analyser (2, fftSize, 48000.0f);
    analyser.setKeepComplex (true);
    const auto frame = constantPower (2.0);

    // The first weighted frame builds the table in place.
    analyser.setWeighting (true, SpectrumAnalyser::aWeighting);
    const zu::test::ZuAllocationCounter counter;
    for (int i = 0; i < 8; ++i)
    {
        analyser.update (frame);
        analyser.updateAndAverage (frame);
        analyser.setWeighting (true, SpectrumAnalyser::tilt1dB + i % 6);
    }
    analyser.reset();
    EXPECT_EQ (counter.getAllocations(), 0);
}

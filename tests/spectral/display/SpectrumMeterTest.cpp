#include "spectral/display/SpectrumMeter.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using zu::spectral::SpectrumMeter;

namespace
{
constexpr int fftSize = 1024;
constexpr float sampleRate = 48000.0f;

/** Every bin of every channel at this magnitude. */
SpectrumMeter::ComplexStore::Ptr magnitude (double m, int channels = 2)
{
    SpectrumMeter::ComplexStore::Ptr store (new SpectrumMeter::ComplexStore (channels, fftSize));
    std::fill (store->getData(), store->getData() + store->getNumValues(), ComplexType<double> { 0.6 * m, -0.8 * m });
    return store;
}

double levelOf (const SpectrumMeter& meter) { return meter.getLevels().getChannelData (1)[7]; }
double peakOf (const SpectrumMeter& meter) { return meter.getPeaks().getChannelData (1)[7]; }
} // namespace

TEST (SpectrumMeterTest, PrepareSetsTheBallisticsAndLevelCorrection)
{
    const SpectrumMeter meter (2, fftSize, sampleRate);
    EXPECT_NEAR (meter.getReleaseFactor(), std::pow (10.0, 1024.0 * 50.0 / 48000.0 / 20.0), 1.0e-5);
    EXPECT_NEAR (meter.getReleaseFactor(), 1.130663, 1.0e-5);
    EXPECT_EQ (meter.getAttackFactor(), 100000.0f);
    EXPECT_NEAR (meter.getLevelCorrection(), 1.925026, 1.0e-5);
    EXPECT_EQ (meter.getLevels().getNumChannels(), 2);
    EXPECT_EQ (meter.getLevels().getNumBins(), 513);

    const SpectrumMeter other (1, 1000, sampleRate);
    EXPECT_NEAR (other.getLevelCorrection(), 0.44878614, 1.0e-7);
}

TEST (SpectrumMeterTest, RatesOffAndCapped)
{
    SpectrumMeter meter (2, fftSize, sampleRate);
    meter.setAttackRate (SpectrumMeter::noLimit);
    EXPECT_EQ (meter.getAttackFactor(), 100000.0f);

    meter.setAttackRate (250.0f * sampleRate / (float) fftSize); // a = 250 dB per frame
    EXPECT_EQ (meter.getAttackFactor(), 1.0e10f);
    meter.setReleaseRate (2.0f * 250.0f * sampleRate / (float) fftSize);
    EXPECT_EQ (meter.getReleaseFactor(), 1.0e10f);

    meter.setReleaseRate (SpectrumMeter::noLimit);
    meter.setAttackRate (SpectrumMeter::noLimit);
    for (const auto& [v, p] : { std::pair { 0.5, 0.1 }, std::pair { 0.1, 0.5 }, std::pair { 1.0e-9, 3.0 } })
        EXPECT_EQ (meter.smooth (v, p), v);

    // A new sample rate or size keeps the rates.
    meter.setReleaseRate (100.0f);
    meter.setSampleRate (96000.0f);
    EXPECT_NEAR (meter.getReleaseFactor(), std::pow (10.0, 1024.0 * 50.0 / 96000.0 / 20.0), 1.0e-5);
    meter.setSize (2048, 2);
    EXPECT_NEAR (meter.getReleaseFactor(), std::pow (10.0, 2048.0 * 50.0 / 96000.0 / 20.0), 1.0e-5);
}

TEST (SpectrumMeterTest, AttackDoublesFromTwoMillionths)
{
    SpectrumMeter meter (2, fftSize, sampleRate);
    meter.setAttackRate (20.0f * std::log10 (2.0f) * sampleRate / (float) fftSize);
    ASSERT_NEAR (meter.getAttackFactor(), 2.0f, 1.0e-5f);

    double expected = 2.0e-6;
    int frames = 0;
    while (expected < 1.0)
    {
        meter.processSpectrum (magnitude (1.0));
        ASSERT_NEAR (levelOf (meter), expected, expected * 1.0e-4) << "frame " << frames;
        expected *= 2.0;
        ++frames;
    }
    meter.processSpectrum (magnitude (1.0));
    EXPECT_NEAR (levelOf (meter), 1.0, 1.0e-12);
    EXPECT_EQ (frames, 19);
}

TEST (SpectrumMeterTest, PeakHoldsThenFallsAtTheReleaseRateNeverBelowTheLevel)
{
    SpectrumMeter meter (2, fftSize, sampleRate);
    meter.setHoldTime (0.5f);
    EXPECT_NEAR (meter.getHoldFrames(), 23.4375f, 1.0e-5f);
    const double release = meter.getReleaseFactor();

    meter.processSpectrum (magnitude (1.0));
    EXPECT_NEAR (peakOf (meter), 1.0, 1.0e-12);

    const double floor = 1.0e-3;
    double level = 1.0;
    double peak = 1.0;
    for (int frame = 1; frame <= 120; ++frame)
    {
        meter.processSpectrum (magnitude (floor));
        level = std::max (level / release, floor);
        if (frame > 24)
            peak = std::max (peak / release, level);

        ASSERT_NEAR (levelOf (meter), level, level * 1.0e-6) << frame;
        ASSERT_NEAR (peakOf (meter), peak, peak * 1.0e-6) << frame;
    }
    EXPECT_NEAR (peakOf (meter), floor, 1.0e-12);
}

TEST (SpectrumMeterTest, ResetZeroesLevelsAndPeaksAtTheNextFrame)
{
    SpectrumMeter meter (2, fftSize, sampleRate);
    meter.processSpectrum (magnitude (1.0));
    meter.requestReset();
    EXPECT_NEAR (levelOf (meter), 1.0, 1.0e-12);

    meter.processSpectrum (magnitude (0.25));
    EXPECT_NEAR (levelOf (meter), 0.25, 1.0e-12);
    EXPECT_NEAR (peakOf (meter), 0.25, 1.0e-12);
}

TEST (SpectrumMeterTest, PublishingWithoutAReaderRefillsTheSameStore)
{
    SpectrumMeter meter (2, fftSize, sampleRate);
    meter.setReleaseRate (SpectrumMeter::noLimit);
    meter.processSpectrum (magnitude (0.5));
    EXPECT_EQ (meter.getDisplayFlags(), 2u);
    meter.processSpectrum (magnitude (0.25));
    EXPECT_EQ (meter.getDisplayFlags(), 2u);
    EXPECT_NEAR (meter.getLevelDisplay (0)->getChannelData (0)[3], 0.25, 1.0e-12);
    EXPECT_NEAR (meter.getPeakDisplay (0)->getChannelData (0)[3], 0.5, 1.0e-12);
    EXPECT_EQ (meter.getLevelDisplay (1)->getChannelData (0)[3], 0.0);

    SpectrumMeter::LevelStore::Ptr levels, peaks;
    meter.readLatestDisplayData (levels, peaks);
    EXPECT_EQ (meter.getDisplayFlags(), 1u);
    EXPECT_NEAR (levels->getChannelData (1)[3], 0.25, 1.0e-12);
    EXPECT_NEAR (peaks->getChannelData (1)[3], 0.5, 1.0e-12);

    // Nothing new: the same frame again, without allocating.
    const zu::test::ZuAllocationCounter counter;
    meter.readLatestDisplayData (levels, peaks);
    EXPECT_NEAR (levels->getChannelData (1)[3], 0.25, 1.0e-12);
    EXPECT_EQ (counter.getAllocations(), 0);

    meter.processSpectrum (magnitude (0.125));
    EXPECT_EQ (meter.getDisplayFlags(), 3u);
    EXPECT_NEAR (meter.getLevelDisplay (1)->getChannelData (0)[3], 0.125, 1.0e-12);
}

TEST (SpectrumMeterTest, FramesAllocateNothing)
{
    SpectrumMeter meter (2, fftSize, sampleRate);
    meter.setHoldTime (0.1f);
    const auto loud = magnitude (1.0);
    const auto quiet = magnitude (0.001);

    const zu::test::ZuAllocationCounter counter;
    for (int i = 0; i < 50; ++i)
        meter.processSpectrum (i % 10 == 0 ? loud : quiet);
    meter.requestReset();
    meter.processSpectrum (quiet);
    EXPECT_EQ (counter.getAllocations(), 0);
}

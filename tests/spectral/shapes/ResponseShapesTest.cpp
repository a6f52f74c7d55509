/*
 * Checks the real-valued gain rows that each response shape writes into a 1024-point, 48 kHz
 * store, whose bins 0 to 512 lie 46.875 Hz apart. responseOf lets a shape fill a fresh store.
 * expectRealRow compares one channel bin by bin with an expected gain and requires every imaginary
 * part to be exactly zero. The cases cover a band pass, high-pass and low-pass slopes with and
 * without a span, and an inverted shape on its own, wrapped around a band, and rotated.
 */
#include "spectral/shapes/BandPassShape.h"
#include "spectral/shapes/HighPassSlopeShape.h"
#include "spectral/shapes/InvertedShape.h"
#include "spectral/shapes/LowPassSlopeShape.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zu::spectral;

namespace
{
constexpr int fftSize = 1024;
constexpr double sampleRate = 48000.0;
constexpr int lastBin = fftSize / 2;

SpectralShape::ComplexStore::Ptr responseOf (SpectralShape& shape, int channels = 1)
{
    SpectralShape::ComplexStore::Ptr store (new SpectralShape::ComplexStore (channels, fftSize));
    shape.computeResponse (store);
    return store;
}

// ASSERT ends this row's check at the first mismatch, so one wrong row reports a single bin rather
// than hundreds.
void expectRealRow (const SpectralShape::ComplexStore& store, int channel, const std::function<double (int)>& expected)
{
    const auto* bins = store.getChannelData (channel);
    for (int k = 0; k <= lastBin; ++k)
    {
        ASSERT_NEAR (bins[k].re, expected (k), 1.0e-6) << "bin " << k;
        ASSERT_EQ (bins[k].im, 0.0) << "bin " << k;
    }
}
} // namespace

TEST (ResponseShapesTest, BandPassCoversTheEdgeBins)
{
    BandPassShape band (fftSize, 1, sampleRate, nullptr);
    band.setBand (1000.0f, 1.0f);
    const auto store = responseOf (band);
    // Bins 10 and 42 sit at 468.75 Hz and 1968.75 Hz. Both are expected inside the band, and bins
    // 9 and 43 outside it.
    expectRealRow (*store, 0, [] (int k) { return k >= 10 && k <= 42 ? 1.0 : 0.0; });
}

TEST (ResponseShapesTest, SlopesWithNoSpanAreStepsAtTheCutoffBin)
{
    constexpr float floorGain = 0.25f;
    // 1000 × 1024 / 48000 = 21.33, which gives bin 21.
    const int cutoffBin = 21; // 1000 Hz

    HighPassSlopeShape highPass (fftSize, 1, sampleRate, nullptr);
    highPass.setSlope (1000.0f, 0.0f, floorGain);
    const auto high = responseOf (highPass);
    // The high pass skips its cutoff bin, so the value there is left unchecked. Every bin below
    // holds floorGain and every bin above holds 1.
    for (int k = 0; k <= lastBin; ++k)
    {
        if (k == cutoffBin)
            continue;
        ASSERT_DOUBLE_EQ (high->getChannelData (0)[k].re, k < cutoffBin ? floorGain : 1.0) << k;
    }

    LowPassSlopeShape lowPass (fftSize, 1, sampleRate, nullptr);
    lowPass.setSlope (1000.0f, 0.0f, floorGain);
    // Unlike the high pass, the low pass is checked at its cutoff bin and keeps full gain there.
    expectRealRow (*responseOf (lowPass), 0, [=] (int k) { return k <= cutoffBin ? 1.0 : (double) floorGain; });
}

TEST (ResponseShapesTest, HighPassSlopeRisesInLogGainOverLogFrequency)
{
    // Cutoff bin 64 (3000 Hz), half span: full gain at sqrt (64 x 512) = 181.02.
    HighPassSlopeShape shape (fftSize, 1, sampleRate, nullptr);
    shape.setSlope (3000.0f, 0.5f, 0.0f);
    const auto store = responseOf (shape);
    const auto* bins = store->getChannelData (0);

    // top = sqrt (64 × 512) = 181.02, the geometric middle between the cutoff bin and the last
    // bin. slope is chosen so that the curve passes 0.04 at bin 64 and 1 at top.
    const double top = std::sqrt (64.0 * 512.0);
    const double slope = std::log (0.04) / (std::log (64.0) - std::log (top));
    for (int k = 0; k <= lastBin; ++k)
    {
        double expected = 1.0;
        // Below bin 59 the floor gain 0 is expected. From 59 the log-log curve already applies, so
        // bins 59 to 63 get small gains even below the cutoff.
        if (k < 59)
            expected = 0.0;
        else if (k <= top)
            expected = std::exp (slope * (std::log ((double) k) - std::log (top)));
        ASSERT_NEAR (bins[k].re, juce::jmin (1.0, expected), 1.0e-4) << k;
    }
    EXPECT_NEAR (bins[64].re, 0.04, 1.0e-5);
}

TEST (ResponseShapesTest, LowPassFullSpanFallsTo0Point0005AtTheCutoff)
{
    LowPassSlopeShape shape (fftSize, 1, sampleRate, nullptr);
    shape.setSlope (1000.0f, 1.0f, 0.0f);
    const auto store = responseOf (shape);
    // With a full span the gain is 0.0005^(k / 21): 1 at bin 0, 0.0005 at bin 21, and 0 beyond.
    expectRealRow (*store, 0, [] (int k) { return k <= 21 ? std::pow (0.0005, k / 21.0) : 0.0; });
}

TEST (ResponseShapesTest, InvertedShapes)
{
    // With no inner shape the inversion is 1 on all three channels.
    InvertedShape flat (fftSize, 3, sampleRate, nullptr);
    const auto flatStore = responseOf (flat, 3);
    for (int channel = 0; channel < 3; ++channel)
        expectRealRow (*flatStore, channel, [] (int) { return 1.0; });

    BandPassShape band (fftSize, 1, sampleRate, nullptr);
    band.setBand (1000.0f, 1.0f);
    InvertedShape notch (fftSize, 1, sampleRate, nullptr);
    notch.setInner (&band);
    // The notch is 1 minus the band row: 0 in bins 10 to 42 and 1 elsewhere.
    expectRealRow (*responseOf (notch), 0, [] (int k) { return k >= 10 && k <= 42 ? 0.0 : 1.0; });

    // A quarter turn: (1 - z) i.
    notch.setRotation (juce::MathConstants<float>::halfPi);
    // The bounds are 1e-7 rather than exact, because a float quarter turn leaves a tiny real part.
    const auto rotated = responseOf (notch);
    for (int k = 0; k <= lastBin; ++k)
    {
        const double expected = k >= 10 && k <= 42 ? 0.0 : 1.0;
        ASSERT_NEAR (rotated->getChannelData (0)[k].re, 0.0, 1.0e-7) << k;
        ASSERT_NEAR (rotated->getChannelData (0)[k].im, expected, 1.0e-7) << k;
    }
}

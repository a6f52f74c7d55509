/*
 * Checks how SpectralShape maps frequencies to bins and how realise turns a shape's target row
 * into a stored response through a window. GivenShape lets a test supply any target row, and each
 * realised response is compared with naiveForward of the expected time-domain signal. That signal
 * is the target's time-domain form rotated so that sample 0 sits at the window centre h = (W - 1)
 * / 2 and then multiplied by the window. For a flat target at order n, the impulse lands at n × h.
 * Further cases show realise leaving no response for a missing or overlong window or a size of
 * 1000, and show it reusing one store across calls.
 */
#include "SpectralTestSupport.h"
#include "spectral/shapes/InvertedShape.h"

#include <gtest/gtest.h>

using namespace zu::spectral;
using zu::spectral::test::distance;

namespace
{
/** A shape whose target is a given row of bins (row 0), for realising any response. */
class GivenShape : public SpectralShape
{
public:
    using SpectralShape::SpectralShape;

    // Writes target into channel 0 only. Any other channels of the store keep what they held.
    void computeResponse (ComplexStore::Ptr store) override
    {
        std::copy (target.begin(), target.end(), store->getChannelData (0));
    }

    std::vector<ComplexType<double>> target;
};

// Copies getNumBins() bins of one channel, which is 129 values for a 256-point response.
std::vector<ComplexType<double>> rowOf (const SpectralShape::ComplexStore& store, int channel)
{
    const auto* p = store.getChannelData (channel);
    return { p, p + store.getNumBins() };
}
} // namespace

TEST (SpectralShapeTest, FrequencyToBin)
{
    InvertedShape shape (1024, 1, 48000.0, nullptr);
    // 1000 × 1024 / 48000 = 21.33 gives 21. Both 30000 Hz and the Nyquist frequency 24000 Hz give
    // the last bin, 512. A negative frequency keeps its sign and gives -21.
    EXPECT_EQ (shape.frequencyToBin (1000.0f), 21);
    EXPECT_EQ (shape.frequencyToBin (30000.0f), 512);
    EXPECT_EQ (shape.frequencyToBin (24000.0f), 512);
    EXPECT_EQ (shape.frequencyToBin (-1000.0f), -21);
    EXPECT_EQ (shape.frequencyToBin (0.0f), 0);

    // With a zero sample rate, every frequency is expected to map to bin 0.
    shape.setSampleRate (0.0);
    for (float f : { 0.0f, 1000.0f, 1.0e6f })
        EXPECT_EQ (shape.frequencyToBin (f), 0) << f;
}

TEST (SpectralShapeTest, FlatTargetRealisesAnImpulseAtTheCentreAndItsPowers)
{
    constexpr int n = 256;
    for (int w : { 1, 64, 101, 256 })
    {
        for (int order : { 1, 2, 3 })
        {
            SCOPED_TRACE (testing::Message() << "W " << w << " order " << order);
            InvertedShape shape (n, 2, 48000.0, new FFTWindow (w, FFTWindow::rectangular));
            shape.setOrder (order);
            shape.realise();

            auto response = shape.getResponse();
            ASSERT_NE (response, nullptr);
            ASSERT_EQ (response->getNumChannels(), 2);
            ASSERT_EQ (response->getNumBins(), n / 2 + 1);

            // One impulse at h = (W - 1) / 2, raised to the order: at order x h.
            std::vector<double> impulse (n, 0.0);
            // For W = 256 at order 3, h = 127 and 3 × 127 = 381 wraps to 125. W = 1 puts h at 0.
            impulse[(size_t) (order * ((w - 1) / 2)) % n] = 1.0;
            const auto expected = test::naiveForward (impulse);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto row = rowOf (*response, channel);
                for (int k = 0; k <= n / 2; ++k)
                    ASSERT_LT (distance (row[(size_t) k], expected[(size_t) k]), 1.0e-9) << "channel " << channel << " bin " << k;
            }
        }
    }
}

TEST (SpectralShapeTest, RealiseRotatesTheImpulseTrulyBeforeWindowing)
{
    // W = N: the centring moves every sample, so a rotation that reads
    // samples already moved shows at once.
    constexpr int n = 256;
    const auto impulse = zu::test::randomSignal (n, 7);

    for (const auto& [w, type] : { std::pair { n, FFTWindow::rectangular }, std::pair { 200, FFTWindow::hann } })
    {
        SCOPED_TRACE (w);
        GivenShape shape (n, 1, 48000.0, new FFTWindow (w, type));
        shape.target = test::naiveForward (impulse);
        shape.realise();

        const FFTWindow window (w, type);
        const int h = (w - 1) / 2;
        std::vector<double> centred (n, 0.0);
        // Window sample j reads input sample j - h, wrapped into 0..N-1, so input sample 0 lands
        // at index h. The input is rounded to float before windowing, and the comparison uses 1e-5
        // rather than the 1e-9 of the flat case.
        for (int j = 0; j < w; ++j)
            centred[(size_t) j] = (double) (float) impulse[(size_t) ((j - h + n) % n)] * (double) window.getTable()[j];

        const auto expected = test::naiveForward (centred);
        const auto row = rowOf (*shape.getResponse(), 0);
        for (int k = 0; k <= n / 2; ++k)
            ASSERT_LT (distance (row[(size_t) k], expected[(size_t) k]), 1.0e-5) << "bin " << k;
    }
}

TEST (SpectralShapeTest, RealiseDoesNothingWithoutAUsableWindowOrSize)
{
    // Three setups are expected to leave getResponse null: no window, a 257-point window longer
    // than the 256-point size, and a size of 1000.
    InvertedShape noWindow (256, 1, 48000.0, nullptr);
    noWindow.realise();
    EXPECT_EQ (noWindow.getResponse(), nullptr);

    InvertedShape tooLong (256, 1, 48000.0, new FFTWindow (257, FFTWindow::rectangular));
    tooLong.realise();
    EXPECT_EQ (tooLong.getResponse(), nullptr);

    InvertedShape oddSize (1000, 1, 48000.0, new FFTWindow (100, FFTWindow::rectangular));
    oddSize.realise();
    EXPECT_EQ (oddSize.getResponse(), nullptr);
}

TEST (SpectralShapeTest, ALaterRealisationOverwritesTheSameStore)
{
    InvertedShape shape (256, 1, 48000.0, new FFTWindow (9, FFTWindow::rectangular));
    shape.realise();
    // Keeps the raw pointer to show that a second realise writes into the same store rather than
    // replacing it.
    const auto* first = shape.getResponse().get();

    shape.setOrder (2);
    shape.realise();
    EXPECT_EQ (shape.getResponse().get(), first);

    // A 9-point window has h = 4, so order 2 expects the impulse at 8. Bin 5 of its transform is
    // checked to show that the new values replaced the old.
    std::vector<double> impulse (256, 0.0);
    impulse[8] = 1.0;
    const auto expected = test::naiveForward (impulse);
    EXPECT_LT (distance (shape.getResponse()->getChannelData (0)[5], expected[5]), 1.0e-9);
}

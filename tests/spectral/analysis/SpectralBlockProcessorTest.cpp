#include "SpectralTestSupport.h"
#include "spectral/analysis/SpectralBlockProcessor.h"
#include "spectral/shapes/BandPassShape.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zu::spectral;

namespace
{
using ComplexStore = SpectralBlockProcessor::ComplexStore;

/** Keeps a copy of the first channel of every spectrum it is given. */
struct RecordingListener : SpectrumListener
{
    void spectrumReady (ComplexStore::Ptr spectrum) override
    {
        const auto* row = spectrum->getChannelData (0);
        frames.emplace_back (row, row + spectrum->getNumBins());
    }

    std::vector<std::vector<ComplexType<double>>> frames;
};

/** Multiplies every bin by row 0 of a response. */
struct FilterListener : SpectrumListener
{
    void spectrumReady (ComplexStore::Ptr spectrum) override
    {
        const auto* h = response->getChannelData (0);
        for (int c = 0; c < spectrum->getNumChannels(); ++c)
        {
            auto* row = spectrum->getChannelData (c);
            for (int k = 0; k < spectrum->getNumBins(); ++k)
                row[k] = { row[k].re * h[k].re - row[k].im * h[k].im, row[k].re * h[k].im + row[k].im * h[k].re };
        }
    }

    ComplexStore::Ptr response;
};

/** Gain 1 at every bin: realised, a delay of (W - 1) / 2 and nothing else. */
struct FlatShape : SpectralShape
{
    FlatShape (int n, FFTWindow::Ptr window) : SpectralShape (n, 1, 48000.0, std::move (window)) {}

    void computeResponse (ComplexStore::Ptr store) override
    {
        auto* bins = store->getChannelData (0);
        std::fill (bins, bins + store->getNumBins(), ComplexType<double> { 1.0, 0.0 });
    }
};

using test::noise;

/** Feeds a stereo signal (channel 1 = -0.5 x channel 0) through in blocks of
    the given sizes (cycled) and returns what the call leaves in channel 0. */
template <typename Call>
std::vector<float> run (const std::vector<float>& input, std::vector<int> blockSizes, Call&& call, std::vector<float>* channel1 = nullptr)
{
    std::vector<float> out;
    size_t next = 0;
    for (size_t start = 0; start < input.size(); ++next)
    {
        const int n = juce::jmin (blockSizes[next % blockSizes.size()], (int) (input.size() - start));
        juce::AudioBuffer<float> block (2, n);
        for (int i = 0; i < n; ++i)
        {
            block.setSample (0, i, input[start + (size_t) i]);
            block.setSample (1, i, -0.5f * input[start + (size_t) i]);
        }
        call (block);
        for (int i = 0; i < n; ++i)
        {
            out.push_back (block.getSample (0, i));
            if (channel1 != nullptr)
                channel1->push_back (block.getSample (1, i));
        }
        start += (size_t) n;
    }
    return out;
}
} // namespace

TEST (SpectralBlockProcessorTest, AnalyseFramesEveryNSamplesWithoutOverlap)
{
    SpectralBlockProcessor processor (1024, 2, 256, 512);
    RecordingListener listener;
    processor.setListener (&listener);

    const auto input = noise (4096, 1);
    std::vector<size_t> framesAfterBlock;
    const auto out = run (input, { 512 }, [&] (auto& block) {
        processor.analyse (block);
        framesAfterBlock.push_back (listener.frames.size());
    });

    EXPECT_EQ (framesAfterBlock, (std::vector<size_t> { 0, 1, 1, 2, 2, 3, 3, 4 }));
    EXPECT_EQ (out, input);

    // The third frame is the spectrum of samples 2048 to 3071.
    const auto expected = test::naiveForward (std::vector<double> (input.begin() + 2048, input.begin() + 3072));
    for (size_t k = 0; k < expected.size(); ++k)
        ASSERT_LT (test::distance (listener.frames[2][k], expected[k]), 1.0e-9) << k;
}

TEST (SpectralBlockProcessorTest, ProcessAndReadWithAnUntouchedSpectrumReturnsTheInputBehindItsPriming)
{
    SpectralBlockProcessor processor (1024, 2, 256, 256);
    RecordingListener listener;
    processor.setListener (&listener);
    const int delay = processor.getLatency();
    EXPECT_EQ (delay, 255) << "one hop less one sample, without a centred response";

    const auto input = noise (4096, 2);
    std::vector<float> right;
    const auto out = run (
        input, { 256 }, [&] (auto& block) { processor.processAndRead (block); }, &right);

    EXPECT_EQ (listener.frames.size(), 16u);
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float expected = i < (size_t) delay ? 0.0f : input[i - (size_t) delay];
        ASSERT_NEAR (out[i], expected, 1.0e-6f) << i;
        ASSERT_NEAR (right[i], -0.5f * expected, 1.0e-6f) << i;
    }
}

TEST (SpectralBlockProcessorTest, TheLatencyIsTheDelayOfAnImpulseForEveryBlockSize)
{
    struct Config
    {
        int n, hop, centring, latency;
    };
    // The widest response each hop allows without wrap-around: N - hop + 1 points.
    for (const auto& config : { Config { 1024, 256, 769, 639 }, Config { 4096, 1000, 3097, 2547 } })
    {
        FlatShape identity (config.n, new FFTWindow (config.centring, FFTWindow::rectangular));
        identity.realise();

        std::vector<float> input (16384, 0.0f);
        input[0] = 1.0f; // in the first block
        input[9001] = -0.5f;

        for (const int blockSize : { 1, 64, 100, 256, 441, 512, 1000, 1024, 4096 })
        {
            SCOPED_TRACE ("N " + std::to_string (config.n) + ", hop " + std::to_string (config.hop) + ", blocks of " + std::to_string (blockSize));
            SpectralBlockProcessor processor (config.n, 2, config.hop, 4096);
            processor.setCentringLength (config.centring);
            FilterListener listener;
            listener.response = identity.getResponse();
            processor.setListener (&listener);

            // Asked before the first block, as a host asks.
            const int latency = processor.getLatency();
            EXPECT_EQ (latency, config.latency);

            const auto out = run (input, { blockSize }, [&] (auto& block) { processor.processAndRead (block); });
            const auto first = std::find_if (out.begin(), out.end(), [] (float v) { return std::abs (v) > 0.25f; });
            EXPECT_EQ (first - out.begin(), latency) << "the first impulse";

            // Silent before, never dry; then both impulses, each once.
            int wrong = 0;
            for (size_t i = 0; i < out.size(); ++i)
                wrong += std::abs (out[i] - (i < (size_t) latency ? 0.0f : input[i - (size_t) latency])) > 1.0e-5f ? 1 : 0;
            EXPECT_EQ (wrong, 0) << "samples off the input delayed by the latency";
        }
    }
}

TEST (SpectralBlockProcessorTest, ProcessAndReadWithARealisedFilterIsLinearConvolution)
{
    constexpr int n = 1024;
    constexpr int hop = 256;
    constexpr int w = n - hop + 1;

    BandPassShape band (n, 1, 48000.0, new FFTWindow (w, FFTWindow::hann));
    band.setBand (2000.0f, 1.5f);
    band.realise();

    const auto* r = band.getResponse()->getChannelData (0);
    const auto h = test::naiveInverse ({ r, r + n / 2 + 1 }, n);
    const auto input = noise (6144, 3);

    std::vector<double> convolved (input.size(), 0.0);
    for (size_t i = 0; i < input.size(); ++i)
        for (size_t m = 0; m < (size_t) n && m <= i; ++m)
            convolved[i] += h[m] * input[i - m];

    struct Case
    {
        const char* name;
        std::vector<int> blocks;
        int delay; // the priming silence
    };
    const Case cases[] = {
        { "blocks of one hop", { hop }, hop - 1 },
        { "blocks of two hops", { 2 * hop }, hop - 1 },
        { "blocks of 100, then any sizes", { 100, 37, 300, 256, 1 }, hop - 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectralBlockProcessor processor (n, 2, hop, 512);
        FilterListener listener;
        listener.response = band.getResponse();
        processor.setListener (&listener);

        const auto out = run (input, c.blocks, [&] (auto& block) { processor.processAndRead (block); });

        // Silent while priming, never the dry input; then the convolution, each sample once.
        for (int i = 0; i < c.delay; ++i)
            ASSERT_EQ (out[(size_t) i], 0.0f) << i;
        for (size_t i = (size_t) c.delay; i < out.size(); ++i)
            ASSERT_NEAR (out[i], convolved[i - (size_t) c.delay], 2.0e-5) << i;
    }
}

TEST (SpectralBlockProcessorTest, AnalyseAndResynthesiseReturnsTheInputBehindItsPriming)
{
    struct Case
    {
        int block;
        int delay;
    };
    for (const auto& c : { Case { 1024, 0 }, Case { 2048, 0 }, Case { 512, 1023 }, Case { 300, 1023 } })
    {
        SCOPED_TRACE (c.block);
        SpectralBlockProcessor processor (1024, 2, 256, 1024);
        processor.setWindow (new FFTWindow (1024, FFTWindow::rectangular));
        const auto input = noise (8192, 4); // whole blocks of each size
        const auto out = run (input, { c.block }, [&] (auto& block) { processor.analyseAndResynthesise (block); });

        const int delay = c.delay;
        for (int i = 0; i < delay; ++i)
            ASSERT_EQ (out[(size_t) i], 0.0f) << i;
        for (size_t i = (size_t) delay; i < out.size(); ++i)
            ASSERT_NEAR (out[i], input[i - (size_t) delay], 1.0e-6f) << i;
    }
}

TEST (SpectralBlockProcessorTest, LatencyAndDiscard)
{
    SpectralBlockProcessor processor (1024, 2, 256, 512);
    processor.setCentringLength (769);
    EXPECT_EQ (processor.getLatency(), 255 + 384) << "the priming silence and the response's centre";
    processor.setCentringLength (768);
    EXPECT_EQ (processor.getLatency(), 255 + 383);

    const auto input = noise (3000, 5);
    RecordingListener listener;
    processor.setListener (&listener);
    const auto out = run (input, { 512, 100 }, [&] (auto& block) { processor.processAndDiscard (block); });
    EXPECT_EQ (out, input);
    EXPECT_EQ (listener.frames.size(), 3000u / 256u);
}

TEST (SpectralBlockProcessorTest, PassesAllocateNothingOnceRunning)
{
    SpectralBlockProcessor processor (4096, 2, 1024, 512);
    processor.setWindow (new FFTWindow (4096, FFTWindow::hann));
    RecordingListener listener;
    listener.frames.reserve (64);
    processor.setListener (&listener);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();

    const zu::test::ZuAllocationCounter counter;
    for (int i = 0; i < 16; ++i)
        processor.processAndRead (block);
    for (int i = 0; i < 16; ++i)
        processor.processAndDiscard (block);
    for (int i = 0; i < 16; ++i)
        processor.analyse (block);
    for (int i = 0; i < 16; ++i)
        processor.analyseAndResynthesise (block);
    // The recording listener's copies are its own; the processor's passes allocate nothing.
    EXPECT_EQ (counter.getAllocations(), (std::int64_t) listener.frames.size());
}

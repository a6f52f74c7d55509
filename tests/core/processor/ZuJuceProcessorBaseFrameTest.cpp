// The processor base's per-block frame: play head, processing modes and
// offline passes, CPU-load histogram, mono-to-stereo copy, latency alignment
// and bypass, on the test product driven directly.

#include "ZuAllocationCounter.h"
#include "ZuManualClock.h"
#include "ZuTestProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr juce::uint32 magic = ZuJuceDispatchHandler::requestMagic;

using FrameRate = juce::AudioPlayHead::FrameRate;

/** A play head that answers whatever the test last set, or no position. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void play (double seconds, juce::Optional<FrameRate> frameRate = FrameRate (fps25))
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSeconds (seconds);
        info.setTimeInSamples ((juce::int64) std::llround (seconds * sampleRate));
        info.setFrameRate (frameRate);
        position = info;
    }

    void stop()
    {
        PositionInfo info;
        info.setIsPlaying (false);
        info.setTimeInSeconds (5.0);
        info.setTimeInSamples (240000);
        position = info;
    }

    juce::Optional<PositionInfo> position;
};

/** The test product on any main-bus layout up to 12 channels, also one input
    and two outputs; records its preparation. */
class FrameProcessor : public ZuTestProcessor
{
public:
    using ZuTestProcessor::ZuTestProcessor;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.getMainInputChannels() <= 12 && layouts.getMainOutputChannels() <= 12;
    }

    void prepareAudio (double rate, int maximumBlockSize) override
    {
        preparedRate = rate;
        preparedBlockSize = maximumBlockSize;
    }

    double preparedRate = 0.0;
    int preparedBlockSize = 0;
};

std::unique_ptr<FrameProcessor> makeProcessor (const ZuClock& clock = ZuClock::getDefault(), int inputs = 2, int outputs = 2)
{
    // About 5 MB of program snapshots: never on the stack.
    auto p = std::make_unique<FrameProcessor> (clock);
    EXPECT_TRUE (p->setBusesLayout ({ { juce::AudioChannelSet::canonicalChannelSet (inputs) },
                                      { juce::AudioChannelSet::canonicalChannelSet (outputs) } }));
    return p;
}

/** What a host does before playing. */
void prepare (juce::AudioProcessor& p, double rate = sampleRate, int maximumBlockSize = blockSize)
{
    p.setRateAndBufferSizeDetails (rate, maximumBlockSize);
    p.prepareToPlay (rate, maximumBlockSize);
}

/** Sample i of channel c of a stream that never repeats within a test. */
float streamSample (int channel, juce::int64 t)
{
    return (float) ((t % 10007) + 1) * 1.0e-4f + (float) channel;
}

juce::AudioBuffer<float> streamBlock (int numChannels, juce::int64 start, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, streamSample (c, start + i));
    return buffer;
}

void processBlock (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

void processBlockBypassed (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    p.processBlockBypassed (buffer, midi);
}

void processSilence (juce::AudioProcessor& p, int numSamples = blockSize)
{
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), numSamples);
    buffer.clear();
    processBlock (p, buffer);
}

int timecodeType (ZuJuceProcessorBase& p) { return zuChoiceIndex (p.getParameterRecord (p.getTimecodeFramerateId()).value); }

int histogramTotal (const ZuJuceProcessorBase& p)
{
    int total = 0;
    for (int bin = 0; bin < ZuJuceProcessorBase::cpuHistogramBins; ++bin)
        total += p.getCpuHistogram()[bin];
    return total;
}
} // namespace

TEST (ZuJuceProcessorBaseFrameTest, PrepareToPlayReturnsToRealtimeAndRunsTheTimerOnce)
{
    auto p = makeProcessor();
    p->handleRequest (magic, 102, nullptr, 0.0f);
    ASSERT_EQ (p->getProcessingMode(), 102);
    p->setLatencySamples (4096);
    const int timerRuns = p->onTimerCalls;

    prepare (*p, 44100.0, 256);

    EXPECT_EQ (p->getProcessingMode(), ZuJuceProcessorBase::processingRealtime);
    EXPECT_EQ (p->preparedRate, 44100.0);
    EXPECT_EQ (p->preparedBlockSize, 256);
    EXPECT_EQ (p->onTimerCalls, timerRuns + 1);

    // The latency line is ready for a block on top of the latency.
    const auto& delay = p->getLatencyDelay();
    EXPECT_EQ (delay.getDelay(), 4096);
    EXPECT_EQ (delay.getNumChannels(), 2);
    EXPECT_GE (delay.getCapacity(), 4096 + 256);
}

TEST (ZuJuceProcessorBaseFrameTest, HostFrameRatesSetTheTimecodeType)
{
    struct Case
    {
        const char* name;
        juce::Optional<FrameRate> rate;
        int expectedType; // -1: the type stays as it was
    };
    const Case cases[] = {
        { "24", FrameRate (juce::AudioPlayHead::fps24), 1 },
        { "25", FrameRate (juce::AudioPlayHead::fps25), 2 },
        { "29.97 drop", FrameRate (juce::AudioPlayHead::fps2997drop), 3 },
        { "29.97", FrameRate (juce::AudioPlayHead::fps2997), 4 },
        { "30 drop", FrameRate (juce::AudioPlayHead::fps30drop), 5 },
        { "30", FrameRate (juce::AudioPlayHead::fps30), 6 },
        { "23.976", FrameRate (juce::AudioPlayHead::fps23976), -1 },
        { "60", FrameRate (juce::AudioPlayHead::fps60), -1 },
        { "60 drop", FrameRate (juce::AudioPlayHead::fps60drop), -1 },
        { "unknown", FrameRate(), -1 },
        { "none given", juce::nullopt, -1 },
    };

    auto p = makeProcessor();
    TestPlayHead playHead;
    p->setPlayHead (&playHead);
    prepare (*p);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        p->setTimecodeFrameRateType (8); // 50 fps: none of the host's rates

        playHead.play (1.0, c.rate);
        processSilence (*p);
        EXPECT_EQ (timecodeType (*p), 8) << "the audio thread leaves the parameter to the timer";
        EXPECT_EQ (p->isFrameRateKnown(), c.expectedType >= 0);

        p->timerCallback();
        EXPECT_EQ (timecodeType (*p), c.expectedType >= 0 ? c.expectedType : 8);
    }

    // A stopped transport reads no frame rate.
    p->setTimecodeFrameRateType (8);
    playHead.stop();
    processSilence (*p);
    p->timerCallback();
    EXPECT_EQ (timecodeType (*p), 8);

    // Only the rate of the last block counts, and only once: a type the user
    // chooses afterwards stays until the play head reports a rate again.
    playHead.play (1.0, FrameRate (juce::AudioPlayHead::fps24));
    processSilence (*p);
    playHead.play (1.1, FrameRate (juce::AudioPlayHead::fps30drop));
    processSilence (*p);
    p->timerCallback();
    EXPECT_EQ (timecodeType (*p), 5);
    p->setTimecodeFrameRateType (8);
    p->timerCallback();
    EXPECT_EQ (timecodeType (*p), 8);
}

TEST (ZuJuceProcessorBaseFrameTest, TimecodeTextShowsThePositionInTheCurrentType)
{
    auto p = makeProcessor();
    TestPlayHead playHead;
    p->setPlayHead (&playHead);
    prepare (*p);

    playHead.play (3661.5, FrameRate (juce::AudioPlayHead::fps30));
    processSilence (*p);
    EXPECT_EQ (p->getTimecodeText(), "01:01:01:15 (30 fps)");

    playHead.play (3661.5, FrameRate (juce::AudioPlayHead::fps2997drop));
    processSilence (*p);
    p->timerCallback(); // sets the new rate's type
    EXPECT_EQ (p->getTimecodeText(), "01:01:01;15 (29.97 fps DF)");

    playHead.stop();
    processSilence (*p);
    EXPECT_EQ (p->getTimecodeText(), "00:00:00;00 (29.97 fps DF)");
}

TEST (ZuJuceProcessorBaseFrameTest, PlayHeadFillsTheTransportFieldsAndSpotsJumps)
{
    auto p = makeProcessor();
    TestPlayHead playHead;
    p->setPlayHead (&playHead);
    prepare (*p);

    playHead.play (10.0);
    processSilence (*p);
    EXPECT_TRUE (p->isHostPlaying());
    EXPECT_EQ (p->getTimeInSeconds(), 10.0);
    EXPECT_EQ (p->getTimeInSamples(), 480000);
    EXPECT_DOUBLE_EQ (p->getPredictedTime(), 10.0 + blockSize / sampleRate);
    EXPECT_TRUE (p->hasPositionJumped()) << "from a standstill (predicted 0) to 10 s";

    // Straight on: each block starts where the last one predicted.
    auto q = makeProcessor();
    q->setPlayHead (&playHead);
    prepare (*q);
    for (int block = 0; block < 10; ++block)
    {
        playHead.play (block * blockSize / sampleRate);
        processSilence (*q);
    }
    EXPECT_FALSE (q->hasPositionJumped());

    // 10 s to 20 s between blocks is a jump; the flag stays for the product to read.
    playHead.play (10.0);
    processSilence (*q);
    EXPECT_TRUE (q->hasPositionJumped());

    // Stopped: time and prediction go to 0, nothing else changes.
    playHead.stop();
    processSilence (*q);
    EXPECT_FALSE (q->isHostPlaying());
    EXPECT_TRUE (q->isTransportStopped());
    EXPECT_EQ (q->getTimeInSeconds(), 0.0);
    EXPECT_EQ (q->getPredictedTime(), 0.0);
    EXPECT_EQ (q->getTimeInSamples(), 480000);

    // No play head at all: the same, and the last playing state stays.
    q->setPlayHead (nullptr);
    playHead.play (3.0);
    processSilence (*q);
    EXPECT_EQ (q->getTimeInSeconds(), 0.0);
    EXPECT_FALSE (q->isTransportStopped());
}

TEST (ZuJuceProcessorBaseFrameTest, OfflinePassesCountFromTheirOwnOrigin)
{
    struct Case
    {
        const char* name;
        int beginRequest, endRequest;
        int runningState, endedState;
    };
    const Case cases[] = {
        { "analysis", 101, 103, ZuJuceProcessorBase::offlineAnalysisRunning, ZuJuceProcessorBase::offlineAnalysisEnded },
        { "render", 102, 104, ZuJuceProcessorBase::offlineRenderRunning, ZuJuceProcessorBase::offlineRenderEnded },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeProcessor();
        TestPlayHead playHead;
        p->setPlayHead (&playHead);
        prepare (*p);
        EXPECT_EQ (p->getOfflineState(), ZuJuceProcessorBase::offlineNever);

        // Realtime blocks count too, until a pass begins.
        playHead.play (10.0);
        processSilence (*p);
        processSilence (*p);
        EXPECT_EQ (p->getProcessedSampleCount(), 2u * blockSize);

        p->handleRequest (magic, c.beginRequest, nullptr, 0.0f);
        EXPECT_EQ (p->getProcessingMode(), c.beginRequest);
        EXPECT_EQ (p->getOfflineState(), c.runningState);
        EXPECT_EQ (p->getProcessedSampleCount(), 0u);

        // The host's play head stands still at 10 s; the pass counts its own samples from there.
        const int callsBefore = p->processCalls;
        juce::Array<double> times;
        juce::Array<juce::int64> samples;
        p->onProcess = [&] (juce::AudioBuffer<float>&) {
            times.add (p->getTimeInSeconds());
            samples.add (p->getTimeInSamples());
        };
        for (int block = 0; block < 3; ++block)
            processSilence (*p);
        p->onProcess = nullptr;

        EXPECT_EQ (p->processCalls, callsBefore + 3);
        EXPECT_EQ (samples, juce::Array<juce::int64> ({ 0, 512, 1024 }));
        ASSERT_EQ (times.size(), 3);
        for (int block = 0; block < 3; ++block)
            EXPECT_DOUBLE_EQ (times[block], 10.0 + block * blockSize / sampleRate);
        EXPECT_DOUBLE_EQ (p->getPredictedTime(), 10.0 + 3 * blockSize / sampleRate);
        EXPECT_EQ (p->getProcessedSampleCount(), 3u * blockSize);

        // The end hooks leave the mode alone; the end requests store their own code.
        if (c.beginRequest == 101)
            p->endOfflineAnalysis();
        else
            p->endOfflineRender();
        EXPECT_EQ (p->getOfflineState(), c.endedState);
        EXPECT_EQ (p->getProcessingMode(), c.beginRequest);

        p->handleRequest (magic, c.endRequest, nullptr, 0.0f);
        EXPECT_EQ (p->getProcessingMode(), c.endRequest);
        EXPECT_EQ (p->getOfflineState(), c.endedState);
    }
}

TEST (ZuJuceProcessorBaseFrameTest, AfterRequests103And104BlocksPassUntouchedUntilPrepared)
{
    for (int request : { 103, 104 })
    {
        SCOPED_TRACE (request);
        auto p = makeProcessor();
        prepare (*p);
        p->onProcess = [] (juce::AudioBuffer<float>& b) { b.applyGain (0.5f); };

        p->handleRequest (magic, request, nullptr, 0.0f);
        EXPECT_EQ (p->getProcessingMode(), request);

        for (int block = 0; block < 3; ++block)
        {
            auto buffer = streamBlock (2, block * blockSize, blockSize);
            const auto input = buffer;
            processBlock (*p, buffer);

            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (std::memcmp (buffer.getReadPointer (c), input.getReadPointer (c), sizeof (float) * blockSize), 0);
        }
        EXPECT_EQ (p->processCalls, 0);
        EXPECT_EQ (p->getProcessedSampleCount(), 3u * blockSize);

        prepare (*p);
        processSilence (*p);
        EXPECT_EQ (p->processCalls, 1);
    }
}

TEST (ZuJuceProcessorBaseFrameTest, HistogramCountsPerCentOfTheBlocksRealTime)
{
    struct Case
    {
        double processingMs;
        int bin;
    };
    // A 512-sample block at 48 kHz lasts 10.667 ms.
    const Case cases[] = {
        { 0.0, 0 },
        { 5.3, 49 },
        { 10.6, 99 },
        { 10.7, 100 },
        { 21.3, 199 },
        { 21.4, 200 },
        { 30.0, 200 },
        { 10000.0, 200 },
    };

    zu::test::ZuManualClock clock;
    auto p = makeProcessor (clock);
    prepare (*p);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.processingMs);
        p->clearCpuHistogram();
        p->onProcess = [&] (juce::AudioBuffer<float>&) { clock.advanceMilliseconds (c.processingMs); };
        processSilence (*p);

        EXPECT_EQ (p->getCpuHistogram()[c.bin], 1);
        EXPECT_EQ (histogramTotal (*p), 1);
    }

    // Blocks of every kind add up until cleared.
    p->onProcess = [&] (juce::AudioBuffer<float>&) { clock.advanceMilliseconds (5.3); };
    for (int block = 0; block < 5; ++block)
        processSilence (*p);
    EXPECT_EQ (p->getCpuHistogram()[49], 5);
    p->clearCpuHistogram();
    EXPECT_EQ (histogramTotal (*p), 0);
}

TEST (ZuJuceProcessorBaseFrameTest, HistogramSkipsBlocksWithoutAMeasurableBudget)
{
    struct Case
    {
        const char* name;
        double rate;
        int numSamples;
    };
    const Case cases[] = {
        { "empty block", sampleRate, 0 },
        { "sample rate 0", 0.0, blockSize },
        { "negative sample rate", -48000.0, blockSize },
        { "one sample, shorter than a clock tick", 2.0e9, 1 },
        { "huge sample rate", 1.0e300, blockSize },
        { "tiny sample rate: a budget beyond any tick count", 1.0e-300, blockSize },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), blockSize },
    };

    zu::test::ZuManualClock clock;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = makeProcessor (clock);
        prepare (*p, c.rate, juce::jmax (1, c.numSamples));
        p->onProcess = [&] (juce::AudioBuffer<float>&) { clock.advanceMilliseconds (5.0); };

        processSilence (*p, c.numSamples);

        EXPECT_EQ (histogramTotal (*p), 0);
        EXPECT_EQ (p->processCalls, 1) << "the block itself is processed";
        EXPECT_EQ (p->getProcessedSampleCount(), (juce::uint64) c.numSamples);
    }

    // One sample that lasts 1.5 ticks is measured (at 1 ns per tick).
    auto p = makeProcessor (clock);
    prepare (*p, 2.0e9 / 3.0, 1);
    processSilence (*p, 1);
    EXPECT_EQ (p->getCpuHistogram()[0], 1);
}

TEST (ZuJuceProcessorBaseFrameTest, ProfilerMeasuresTheBlockAgainstItsRealTimeBudget)
{
    zu::test::ZuManualClock clock;
    auto p = makeProcessor (clock);
    prepare (*p);
    p->getProfiler().setEnabled (true);

    p->onProcess = [&] (juce::AudioBuffer<float>&) { clock.advanceMilliseconds (5.3); };
    processSilence (*p);

    const auto& item = p->getProfiler().getItem (ZuJuceProfiler::processBlockItem);
    EXPECT_NEAR (item.getPeakRatio(), 0.4969, 1.0e-4);
    EXPECT_EQ (item.getDescription(), "Processor_processBlock (vs sampleRate) 0.50% (49.69%)");

    // Stopped even when the product throws out of its processing.
    p->onProcess = [&] (juce::AudioBuffer<float>&) {
        clock.advanceMilliseconds (8.0);
        throw std::runtime_error ("product failure");
    };
    EXPECT_THROW (processSilence (*p), std::runtime_error);
    EXPECT_NEAR (item.getLastElapsed(), 8.0, 1.0e-6);
}

TEST (ZuJuceProcessorBaseFrameTest, MonoInputReachesBothOutputsBeforeTheProduct)
{
    auto p = makeProcessor (ZuClock::getDefault(), 1, 2);
    prepare (*p);
    ASSERT_EQ (p->getNumChannels(), 2);

    juce::AudioBuffer<float> seen;
    p->onProcess = [&] (juce::AudioBuffer<float>& b) { seen.makeCopyOf (b); };

    auto buffer = streamBlock (2, 0, blockSize);
    buffer.clear (1, 0, blockSize / 2); // whatever the host left in the output-only channel
    processBlock (*p, buffer);
    ASSERT_EQ (seen.getNumChannels(), 2);
    EXPECT_EQ (std::memcmp (seen.getReadPointer (1), seen.getReadPointer (0), sizeof (float) * blockSize), 0);

    // A buffer marked clear is left alone: the product still sees it marked clear.
    bool sawClear = false;
    p->onProcess = [&] (juce::AudioBuffer<float>& b) { sawClear = b.hasBeenCleared(); };
    buffer.clear();
    processBlock (*p, buffer);
    EXPECT_TRUE (sawClear);

    // Two inputs: each channel keeps its own signal.
    auto stereo = makeProcessor();
    prepare (*stereo);
    stereo->onProcess = [&] (juce::AudioBuffer<float>& b) { seen.makeCopyOf (b); };
    buffer = streamBlock (2, 0, blockSize);
    processBlock (*stereo, buffer);
    EXPECT_EQ (seen.getSample (1, 7), streamSample (1, 7));
}

TEST (ZuJuceProcessorBaseFrameTest, BypassOutputsTheInputDelayedByTheReportedLatency)
{
    constexpr int latency = 4096;
    auto p = makeProcessor();
    prepare (*p);
    p->onProcess = [] (juce::AudioBuffer<float>& b) { b.applyGain (-3.0f); };
    ASSERT_EQ (p->getLatencyDelay().getDelay(), 0);

    juce::int64 t = 0;
    auto feed = [&] (int numSamples, bool bypassed) {
        auto buffer = streamBlock (2, t, numSamples);
        if (bypassed)
            processBlockBypassed (*p, buffer);
        else
            processBlock (*p, buffer);

        int wrong = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto source = t + i - (bypassed ? latency : 0);
                const float expected = ! bypassed ? -3.0f * streamSample (c, source)
                                                  : (source >= 0 ? streamSample (c, source) : 0.0f);
                wrong += buffer.getSample (c, i) != expected ? 1 : 0;
            }
        t += numSamples;
        return wrong;
    };

    EXPECT_EQ (feed (blockSize, false), 0);

    // The product reports its latency: the next block re-sizes the line.
    p->setLatencySamples (latency);
    EXPECT_EQ (p->getLatencyDelay().getDelay(), 0);
    EXPECT_EQ (feed (blockSize, false), 0);
    EXPECT_EQ (p->getLatencyDelay().getDelay(), latency);

    // Bypassed: the product still runs, the output is the input 4096 samples
    // late, whatever the block sizes, and across switches in and out.
    const int callsBefore = p->processCalls;
    const std::pair<int, bool> blocks[] = { { 512, true }, { 1, true }, { 64, true }, { 4096, true }, { 300, false }, { 4097, true }, { 512, false }, { 7, true }, { 8192, true }, { 512, true } };
    for (auto [numSamples, bypassed] : blocks)
    {
        SCOPED_TRACE (juce::String (numSamples) + (bypassed ? " bypassed" : " processed"));
        EXPECT_EQ (feed (numSamples, bypassed), 0);
    }
    EXPECT_EQ (p->processCalls, callsBefore + (int) std::size (blocks));

    // Suspended, the bypass path does nothing at all.
    p->suspendProcessing (true);
    auto buffer = streamBlock (2, 0, blockSize);
    const auto input = buffer;
    processBlockBypassed (*p, buffer);
    EXPECT_EQ (std::memcmp (buffer.getReadPointer (0), input.getReadPointer (0), sizeof (float) * blockSize), 0);
    EXPECT_EQ (p->processCalls, callsBefore + (int) std::size (blocks));
}

TEST (ZuJuceProcessorBaseFrameTest, MonoBypassFillsBothOutputsWithTheDelayedInput)
{
    auto p = makeProcessor (ZuClock::getDefault(), 1, 2);
    p->setLatencySamples (100);
    prepare (*p);

    juce::AudioBuffer<float> last;
    for (int block = 0; block < 3; ++block)
    {
        auto buffer = streamBlock (2, block * blockSize, blockSize);
        buffer.clear (1, 0, blockSize);
        processBlockBypassed (*p, buffer);
        last.makeCopyOf (buffer);
    }

    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_EQ (last.getSample (0, i), streamSample (0, 2 * blockSize + i - 100));
        EXPECT_EQ (last.getSample (1, i), last.getSample (0, i));
    }
}

TEST (ZuJuceProcessorBaseFrameTest, PreparingAgainForgetsTheAudioOfTheLastRun)
{
    auto p = makeProcessor();
    p->setLatencySamples (blockSize);
    prepare (*p);

    auto buffer = streamBlock (2, 0, blockSize);
    processBlock (*p, buffer);

    // The host stops and starts again: the first bypassed block is silence, not the old audio.
    prepare (*p);
    buffer = streamBlock (2, 5000, blockSize);
    processBlockBypassed (*p, buffer);
    EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
}

TEST (ZuJuceProcessorBaseFrameTest, NoAllocationPerBlockAfterPrepare)
{
    for (int inputs : { 1, 2, 12 })
    {
        SCOPED_TRACE (inputs);
        zu::test::ZuManualClock clock;
        auto p = makeProcessor (clock, inputs, inputs == 1 ? 2 : inputs);
        TestPlayHead playHead;
        p->setPlayHead (&playHead);
        p->setLatencySamples (4096);
        p->getProfiler().setEnabled (true);
        p->setTimecodeFrameRateType (8); // none of the play head's rates: every block reports a change
        prepare (*p);

        juce::AudioBuffer<float> buffer (p->getNumChannels(), blockSize);
        buffer.clear();
        juce::MidiBuffer midi;

        // The host changes its frame rate on the way.
        const juce::AudioPlayHead::FrameRateType rates[] = { juce::AudioPlayHead::fps25, juce::AudioPlayHead::fps2997drop, juce::AudioPlayHead::fps24 };

        zu::test::ZuAllocationCounter counter;
        for (int block = 0; block < 50; ++block)
        {
            playHead.play (block * blockSize / sampleRate, FrameRate (rates[block / 20]));
            clock.advanceMilliseconds (1.0);
            buffer.setSample (0, 0, (float) block);
            if (block % 2 == 0)
                p->processBlock (buffer, midi);
            else
                p->processBlockBypassed (buffer, midi);
        }
        EXPECT_EQ (counter.getAllocations(), 0);
        EXPECT_EQ (p->processCalls, 50);

        p->timerCallback();
        EXPECT_EQ (timecodeType (*p), 1) << "the last rate, 24 fps, reaches the parameter";
    }
}

// Run under the tsan preset: the audio thread reports changing frame rates
// while the message thread sets parameters and runs the timer, which applies
// the rates. Nothing of the guarded set runs on the audio thread.
TEST (ZuJuceProcessorBaseFrameTest, AudioThreadFrameRatesReachTheParameterThroughTheTimer)
{
    auto p = makeProcessor();
    TestPlayHead playHead;
    p->setPlayHead (&playHead);
    p->setTimecodeFrameRateType (8);
    prepare (*p);

    constexpr int numBlocks = 2000;
    std::atomic<bool> audioDone { false };
    std::thread audio ([&] {
        const juce::AudioPlayHead::FrameRateType rates[] = { juce::AudioPlayHead::fps25, juce::AudioPlayHead::fps30, juce::AudioPlayHead::fps2997 };
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < numBlocks; ++block)
        {
            playHead.play (block * blockSize / sampleRate, FrameRate (rates[block / 100 % 3]));
            buffer.clear();
            p->processBlock (buffer, midi);
        }
        audioDone = true;
    });

    // The message thread's own sets meanwhile: the gain, the bypass, the frame rate itself.
    const int ids[] = { 5, 3, p->getTimecodeFramerateId() };
    for (int i = 0; ! audioDone; ++i)
    {
        p->setParam (ids[i % 3], (float) (i % 7) / 1000.0f);
        if (i % 5 == 0)
            p->timerCallback();
    }
    audio.join();

    EXPECT_EQ (p->processCalls, numBlocks);

    // The message thread's last set may have come after the last rate: one more block.
    playHead.play (1.0, FrameRate (juce::AudioPlayHead::fps2997));
    processSilence (*p);
    p->timerCallback();
    EXPECT_EQ (timecodeType (*p), 4);
}

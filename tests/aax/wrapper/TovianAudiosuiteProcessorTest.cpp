#include "JuceAAX_Processor.h"
#include "TovianAudiosuiteProcessor.h"
#include "ZuAaxTestBusProcessor.h"
#include "ZuAaxTestIdentity.h"
#include "../ZuAaxTest.h"

#include "ZuAaxRef.h"

using AAXClasses::JuceAAX_Processor;
using AAXClasses::TovianAudiosuiteProcessor;
using zu::aax::test::createTestProcessor;
using zu::aax::test::makeTestProcessor;
using Set = juce::AudioChannelSet;

namespace
{
constexpr int64_t selectionStart = 10000;

float sourceSample (int32_t channel, int64_t position) { return (float) (position % 997) + 1000.0f * (float) channel; }

class TovianAudiosuiteProcessorTest : public ZuAaxTest
{
protected:
    /** An instance whose processor reports latency, and its AudioSuite
        processor at the selection start, fed by the host's source. */
    void start (int latency, int64_t selectionEnd = selectionStart + 100000)
    {
        makeTestProcessor = [latency] {
            auto* processor = new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses().withInput ("In", Set::stereo()).withOutput ("Out", Set::stereo()),
                                                         [] (const juce::AudioProcessor::BusesLayout& l) { return l.getMainInputChannelSet() == Set::stereo() && l.getMainOutputChannelSet() == Set::stereo(); });
            processor->setLatencySamples (latency);
            return processor;
        };
        m_instance.assign (new JuceAAX_Processor (createTestProcessor));
        ASSERT_EQ (m_instance->Initialize (host().unknown()), AAX_SUCCESS);
        host().hold (static_cast<AAX_IEffectParameters*> (m_instance.get()));
        product().m_onBlock = [this] (juce::AudioBuffer<float>& buffer, bool) {
            m_blocks.push_back (buffer.getNumSamples());
            m_firstSamples.push_back (buffer.getSample (0, 0));
            // Mark what went through, so a test sees processed samples.
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.getWritePointer (ch)[0] += 0.5f;
        };

        host().hostProcessorDelegate()->m_source = sourceSample;
        host().hostProcessorDelegate()->m_selectionEnd = selectionEnd;
        m_offline.assign (new TovianAudiosuiteProcessor());
        ASSERT_EQ (m_offline->Initialize (host().unknown()), AAX_SUCCESS);
        ASSERT_EQ (m_offline->SetLocation (selectionStart), AAX_SUCCESS);
    }

    void TearDown() override
    {
        if (m_offline)
            m_offline->Uninitialize();
        m_offline.reset();
        if (m_instance)
            m_instance->Uninitialize();
        m_instance.reset();
        ZuAaxTest::TearDown();
        makeTestProcessor = nullptr;
    }

    ZuAaxTestBusProcessor& product() { return static_cast<ZuAaxTestBusProcessor&> (m_instance->processor()); }

    std::vector<int64_t> fetchPositions()
    {
        std::vector<int64_t> positions;
        for (const auto& call : host().log().callsTo ("hostProcessorDelegate"))
            if (call.op == 1)
                positions.push_back (std::stoll (call.args[2]));
        return positions;
    }

    ZuAaxRef<JuceAAX_Processor> m_instance;
    ZuAaxRef<TovianAudiosuiteProcessor> m_offline;
    std::vector<int> m_blocks;
    std::vector<float> m_firstSamples;
};
} // namespace

TEST_F (TovianAudiosuiteProcessorTest, RenderFlushesTheLatencyThenFetchesPastIt)
{
    start (4096);
    std::vector<float> in0 (1024), in1 (1024), out0 (1024), out1 (1024);
    const float* inputs[] { in0.data(), in1.data() };
    float* outputs[] { out0.data(), out1.data() };

    ASSERT_EQ (m_offline->PreRender(), AAX_SUCCESS);
    int32_t window = 1024;
    ASSERT_EQ (m_offline->RenderAudio (inputs, 2, outputs, 2, &window), AAX_SUCCESS);
    EXPECT_EQ (fetchPositions(), (std::vector<int64_t> { selectionStart, selectionStart + 1024, selectionStart + 2048, selectionStart + 3072, selectionStart + 4096 }));
    EXPECT_EQ (m_blocks, (std::vector<int> { 1024, 1024, 1024, 1024, 1024 }));
    // The block fetched past the latency, copied into the outputs and processed there.
    EXPECT_EQ (out0[0], sourceSample (0, selectionStart + 4096) + 0.5f);
    EXPECT_EQ (out1[1], sourceSample (1, selectionStart + 4097));
    EXPECT_EQ (in0[0], sourceSample (0, selectionStart + 4096)); // the inputs stay as fetched

    // A later step of the pass does not flush again.
    ASSERT_EQ (m_offline->SetLocation (selectionStart + 1024), AAX_SUCCESS);
    ASSERT_EQ (m_offline->RenderAudio (inputs, 2, outputs, 2, &window), AAX_SUCCESS);
    EXPECT_EQ (fetchPositions().back(), selectionStart + 1024 + 4096);
    EXPECT_EQ (fetchPositions().size(), 6u);
    EXPECT_EQ (m_offline->PostRender(), AAX_SUCCESS);
}

TEST_F (TovianAudiosuiteProcessorTest, FlushLengthFollowsTheLatency)
{
    struct Case
    {
        int latency;
        int64_t selectionEnd;
        std::vector<int64_t> fetches;
        std::vector<int> blocks;
    };
    const Case cases[] {
        { 0, selectionStart + 100000, { selectionStart }, { 1024 } },
        { 1000, selectionStart + 100000, { selectionStart, selectionStart + 1000 }, { 1000, 1024 } },
        // The host runs dry within the flush: the flush ends there.
        { 4096, selectionStart + 1500, { selectionStart, selectionStart + 1024, selectionStart + 1500, selectionStart + 4096 }, { 1024, 476 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.latency);
        start (c.latency, c.selectionEnd);
        std::vector<float> in0 (1024), in1 (1024);
        const float* inputs[] { in0.data(), in1.data() };
        ASSERT_EQ (m_offline->PreAnalyze(), AAX_SUCCESS);
        int32_t window = 1024;
        ASSERT_EQ (m_offline->AnalyzeAudio (inputs, 2, &window), AAX_SUCCESS);
        EXPECT_EQ (fetchPositions(), c.fetches);
        EXPECT_EQ (m_blocks, c.blocks);
        EXPECT_EQ (m_offline->PostAnalyze(), AAX_SUCCESS);

        m_offline->Uninitialize();
        m_offline.reset();
        m_instance->Uninitialize();
        m_instance.reset();
        ZuAaxTest::TearDown();
        makeHost();
        m_blocks.clear();
        m_firstSamples.clear();
    }
}

TEST_F (TovianAudiosuiteProcessorTest, OutputsBeyondTheInputsStartSilent)
{
    start (0);
    std::vector<float> in0 (256), out0 (256, 7.0f), out1 (256, 7.0f);
    const float* inputs[] { in0.data() };
    float* outputs[] { out0.data(), out1.data() };
    std::vector<float> second;
    product().m_onBlock = [&second] (juce::AudioBuffer<float>& buffer, bool) {
        second.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + buffer.getNumSamples());
    };

    ASSERT_EQ (m_offline->PreRender(), AAX_SUCCESS);
    int32_t window = 256;
    ASSERT_EQ (m_offline->RenderAudio (inputs, 1, outputs, 2, &window), AAX_SUCCESS);
    EXPECT_EQ (second, std::vector<float> (256, 0.0f));
    EXPECT_EQ (out1, std::vector<float> (256, 0.0f));
    EXPECT_EQ (out0[5], sourceSample (0, selectionStart + 5));
}

TEST_F (TovianAudiosuiteProcessorTest, WithoutAProcessorObjectEveryPassIsRefused)
{
    // No effect parameters at the host: nothing to process.
    TovianAudiosuiteProcessor* offline = new TovianAudiosuiteProcessor();
    ZuAaxRef<TovianAudiosuiteProcessor> held;
    held.assign (offline);
    EXPECT_EQ (offline->Initialize (host().unknown()), AAX_SUCCESS);
    int32_t window = 16;
    EXPECT_EQ (offline->PreAnalyze(), AAX_SUCCESS);
    EXPECT_EQ (offline->PreRender(), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (offline->AnalyzeAudio (nullptr, 0, &window), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (offline->PostRender(), AAX_ERROR_NULL_OBJECT);
    offline->Uninitialize();
}

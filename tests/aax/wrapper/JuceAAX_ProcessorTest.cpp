#include "JuceAAX_Processor.h"
#include "ZuAaxStems.h"
#include "ZuAaxTestBusProcessor.h"
#include "ZuAaxTestIdentity.h"
#include "../ZuAaxTest.h"

#include "AAX_CString.h"
#include "ZuAaxRef.h"
#include "ZuAllocationCounter.h"

#include <cmath>

using AAXClasses::JuceAAX_Processor;
using zu::aax::test::createTestProcessor;
using zu::aax::test::makeTestProcessor;
using Set = juce::AudioChannelSet;
using Layout = juce::AudioProcessor::BusesLayout;

namespace
{
/** A processor with these main buses that accepts exactly them. */
std::function<juce::AudioProcessor*()> fixedBuses (Set in, Set out)
{
    return [in, out] {
        auto buses = ZuAaxTestBusProcessor::Buses();
        if (! in.isDisabled())
            buses = buses.withInput ("In", in);
        buses = buses.withOutput ("Out", out);
        return new ZuAaxTestBusProcessor (buses, [in, out] (const Layout& l) {
            return l.getMainInputChannelSet() == in && l.getMainOutputChannelSet() == out;
        });
    };
}

class JuceAAX_ProcessorTest : public ZuAaxTest
{
protected:
    void TearDown() override
    {
        m_instance.reset();
        makeTestProcessor = nullptr;
        ZuAaxTest::TearDown();
    }

    /** An instance of the processor make builds, initialised with host()
        (whose controller says which stems); @returns Initialize's result. */
    AAX_Result initialise (std::function<juce::AudioProcessor*()> make, int32_t inStem = 0x10002, int32_t outStem = 0x10002)
    {
        makeTestProcessor = std::move (make);
        host().controller()->m_inputStemFormat = inStem;
        host().controller()->m_outputStemFormat = outStem;
        m_instance.assign (new JuceAAX_Processor (createTestProcessor));
        const AAX_Result result = m_instance->Initialize (host().unknown());
        m_instanceRecord = nullptr;
        m_instance->ResetFieldData (4, &m_instanceRecord, sizeof (m_instanceRecord));
        return result;
    }

    ZuAaxTestBusProcessor& product() { return static_cast<ZuAaxTestBusProcessor&> (m_instance->processor()); }

    /** One block through the process procedure, as the host runs it. */
    void process (std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs, int32_t bypass = 0)
    {
        std::vector<float*> in, out;
        for (auto& channel : inputs)
            in.push_back (channel.data());
        for (auto& channel : outputs)
            out.push_back (channel.data());
        m_length = inputs.empty() ? (int32_t) outputs[0].size() : (int32_t) inputs[0].size();
        m_bypass = bypass;
        m_context = { in.data(), out.data(), &m_length, &m_bypass, &m_instanceRecord, &m_prepared, nullptr, nullptr };
        zu::aax::AaxProcessContext* contexts[] { &m_context };
        JuceAAX_Processor::processContexts (contexts, contexts + 1);
    }

    static std::vector<std::vector<float>> channels (int count, int samples, float base = 0.0f)
    {
        std::vector<std::vector<float>> result;
        for (int c = 0; c < count; ++c)
            result.emplace_back ((size_t) samples, base == 0.0f ? 0.0f : base + (float) c);
        return result;
    }

    ZuAaxRef<JuceAAX_Processor> m_instance;
    void* m_instanceRecord = nullptr;
    int32_t m_prepared = 1, m_length = 0, m_bypass = 0;
    zu::aax::AaxProcessContext m_context {};
};

std::string text (const AAX_CString& s) { return s.Get(); }
} // namespace

TEST_F (JuceAAX_ProcessorTest, MasterBypassAnswersItsFixedTexts)
{
    ASSERT_EQ (initialise (fixedBuses (Set::stereo(), Set::stereo())), AAX_SUCCESS);
    const char* id = "MasterBypassID";

    for (const auto& [length, expected] : { std::pair (13, "Master Bypass"), std::pair (12, "Mast Byp"), std::pair (8, "Mast Byp"), std::pair (7, "MstByp"), std::pair (6, "MstByp"), std::pair (5, "MByp") })
    {
        AAX_CString name;
        EXPECT_EQ (m_instance->GetParameterNameForLength (id, &name, length), AAX_SUCCESS);
        EXPECT_EQ (text (name), expected) << length;
    }
    for (const auto& [value, maximum, expected] : { std::tuple (0.0, 31, "Off"), std::tuple (1.0, 8, "Bypassed"), std::tuple (1.0, 7, "Byp") })
    {
        AAX_CString out;
        EXPECT_EQ (m_instance->GetParameterStringFromNormalized (id, value, &out, maximum), AAX_SUCCESS);
        EXPECT_EQ (text (out), expected);
    }
    for (const auto& [input, expected] : { std::pair ("Bypassed", 1.0), std::pair ("bypass", 0.0), std::pair ("Off", 0.0) })
    {
        double value = -1.0;
        EXPECT_EQ (m_instance->GetParameterNormalizedFromString (id, &value, AAX_CString (input)), AAX_SUCCESS);
        EXPECT_EQ (value, expected) << input;
    }
    double defaultValue = -1.0;
    EXPECT_EQ (m_instance->GetParameterDefaultNormalized (id, &defaultValue), AAX_SUCCESS);
    EXPECT_EQ (defaultValue, 0.0);

    // The value texts the host shows come from the same two words.
    AAX_CString shown;
    EXPECT_EQ (m_instance->GetParameterValueString (id, &shown, 31), AAX_SUCCESS);
    EXPECT_EQ (text (shown), "Off");
    EXPECT_EQ (m_instance->SetParameterNormalized (id, 1.0), AAX_SUCCESS);
    EXPECT_EQ (host().automation()->drainInto (*m_instance), 1); // the host confirms the request
    double bypass = 0.0;
    EXPECT_EQ (m_instance->GetParameterNormalized (id, &bypass), AAX_SUCCESS);
    EXPECT_EQ (bypass, 1.0);
    EXPECT_EQ (m_instance->GetParameterValueString (id, &shown, 31), AAX_SUCCESS);
    EXPECT_EQ (text (shown), "Bypassed");
}

TEST_F (JuceAAX_ProcessorTest, ProductParametersAreAddressedByIdOnly)
{
    ASSERT_EQ (initialise ([] {
                   auto* processor = static_cast<ZuAaxTestBusProcessor*> (fixedBuses (Set::stereo(), Set::stereo())());
                   processor->addParameterOfCategory ("Gain", juce::AudioProcessorParameter::genericParameter, 1000);
                   processor->addParameterOfCategory ("Level", juce::AudioProcessorParameter::outputMeter);
                   processor->addParameterOfCategory ("Fine", juce::AudioProcessorParameter::genericParameter, 2000);
                   return processor;
               }),
               AAX_SUCCESS);

    // The meter has an ID but no AAX parameter; the bypass is one more.
    int32_t count = 0;
    EXPECT_EQ (m_instance->GetParameterCount (&count), AAX_SUCCESS);
    EXPECT_EQ (count, 3);
    EXPECT_EQ (JuceAAX_Processor::paramIndexFromId (m_instance.get(), "Level"), 1);
    int32_t type = -1;
    EXPECT_EQ (m_instance->GetParameterType ("Gain", &type), AAX_SUCCESS);
    EXPECT_EQ (type, 0);
    EXPECT_EQ (m_instance->GetParameterType ("Fine", &type), AAX_SUCCESS);
    EXPECT_EQ (type, 1);

    EXPECT_EQ (m_instance->SetParameterNormalized ("Fine", 0.75), AAX_SUCCESS);
    double value = 0.0;
    EXPECT_EQ (m_instance->GetParameterNormalized ("Fine", &value), AAX_SUCCESS);
    EXPECT_FLOAT_EQ ((float) value, 0.75f);

    // An ID nobody has is missing: nothing answered, nothing changed.
    value = -1.0;
    EXPECT_EQ (m_instance->GetParameterNormalized ("Nope", &value), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (value, -1.0);
    EXPECT_EQ (m_instance->SetParameterNormalized ("Nope", 1.0), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_FLOAT_EQ (product().getParameters()[0]->getValue(), 0.25f);
    AAX_CString name ("stale");
    EXPECT_EQ (m_instance->GetParameterName ("Nope", &name), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (text (name), "");
    EXPECT_EQ (JuceAAX_Processor::paramIndexFromId (m_instance.get(), "Nope"), -1);
}

TEST_F (JuceAAX_ProcessorTest, FieldDataAndNotifications)
{
    ASSERT_EQ (initialise (fixedBuses (Set::stereo(), Set::stereo())), AAX_SUCCESS);

    EXPECT_EQ (m_instanceRecord, static_cast<void*> (m_instance.get()));
    int32_t prepared[2] { 0, 0 };
    EXPECT_EQ (m_instance->ResetFieldData (5, prepared, sizeof (prepared)), AAX_SUCCESS);
    EXPECT_EQ (prepared[0], 1);
    EXPECT_EQ (prepared[1], 1);
    EXPECT_TRUE (m_instance->isPrepared());
    int32_t other = 0x55555555;
    EXPECT_EQ (m_instance->ResetFieldData (2, &other, sizeof (other)), AAX_SUCCESS);
    EXPECT_EQ (other, 0);

    EXPECT_EQ (m_instance->NotificationReceived (0x41586F66, nullptr, 0), AAX_SUCCESS); // 'AXof'
    EXPECT_TRUE (product().isNonRealtime());
    EXPECT_EQ (m_instance->NotificationReceived (0x41586F78, nullptr, 0), AAX_SUCCESS); // 'AXox'
    EXPECT_FALSE (product().isNonRealtime());
}

TEST_F (JuceAAX_ProcessorTest, ChannelsReachTheProcessorInItsOwnOrder)
{
    struct Case
    {
        const char* name;
        Set in, out;
        int32_t inStem, outStem;
        std::vector<float> processorSees; // first sample of each processor channel
        std::vector<float> hostGetsBack; // first sample of each host output
    };
    const auto set51 = zu::aax::channelSetFromStem (0x60006).toAudioChannelSet();
    const Case cases[] {
        { "mono in, stereo out", Set::mono(), Set::stereo(), 0x1, 0x10002, { 1, 0 }, { 1, 0 } },
        { "stereo in, mono out", Set::stereo(), Set::mono(), 0x10002, 0x1, { 1, 2 }, { 1 } },
        // Host order L C R Ls Rs Lfe carries 1 to 6; the processor's is L R C Lfe Ls Rs.
        { "5.1", set51, set51, 0x60006, 0x60006, { 1, 3, 2, 6, 4, 5 }, { 1, 2, 3, 4, 5, 6 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (initialise (fixedBuses (c.in, c.out), c.inStem, c.outStem), AAX_SUCCESS);
        std::vector<float> seen;
        product().m_onBlock = [&seen] (juce::AudioBuffer<float>& buffer, bool) {
            seen.clear();
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                seen.push_back (buffer.getSample (ch, 0));
        };

        auto inputs = channels (c.in.size(), 64, 1.0f);
        auto outputs = channels (c.out.size(), 64, 100.0f); // stale values the block must replace
        process (inputs, outputs);
        EXPECT_EQ (seen, c.processorSees);
        std::vector<float> back;
        for (const auto& channel : outputs)
            back.push_back (channel[0]);
        EXPECT_EQ (back, c.hostGetsBack);
        m_instance->Uninitialize();
    }
}

TEST_F (JuceAAX_ProcessorTest, BypassAndBlockSizes)
{
    ASSERT_EQ (initialise (fixedBuses (Set::stereo(), Set::stereo())), AAX_SUCCESS);
    std::vector<std::pair<int, bool>> blocks;
    product().m_onBlock = [&blocks] (juce::AudioBuffer<float>& buffer, bool bypassed) { blocks.emplace_back (buffer.getNumSamples(), bypassed); };
    EXPECT_EQ (product().m_preparedBlockSizes, std::vector<int> { 1024 });

    for (const auto& [samples, bypass] : { std::pair (1024, 0), std::pair (2048, 1), std::pair (512, 0) })
    {
        auto inputs = channels (2, samples), outputs = channels (2, samples);
        process (inputs, outputs, bypass);
    }
    EXPECT_EQ (blocks, (std::vector<std::pair<int, bool>> { { 1024, false }, { 2048, true }, { 512, false } }));
    // Prepared again for the larger block only; the smaller one only changes the details.
    EXPECT_EQ (product().m_preparedBlockSizes, (std::vector<int> { 1024, 2048 }));
    EXPECT_EQ (product().getBlockSize(), 512);
}

TEST_F (JuceAAX_ProcessorTest, SteadyBlocksAllocateNothing)
{
    ASSERT_EQ (initialise (fixedBuses (Set::stereo(), Set::stereo())), AAX_SUCCESS);
    auto inputs = channels (2, 1024, 1.0f), outputs = channels (2, 1024);
    process (inputs, outputs);

    std::vector<float*> in { inputs[0].data(), inputs[1].data() }, out { outputs[0].data(), outputs[1].data() };
    m_context = { in.data(), out.data(), &m_length, &m_bypass, &m_instanceRecord, &m_prepared, nullptr, nullptr };
    zu::aax::AaxProcessContext* contexts[] { &m_context };
    zu::test::ZuAllocationCounter counter;
    for (int block = 0; block < 8; ++block)
        JuceAAX_Processor::processContexts (contexts, contexts + 1);
    EXPECT_EQ (counter.getAllocations(), 0);
}

TEST_F (JuceAAX_ProcessorTest, RefusedStemsLeaveAnUnpreparedInstanceThatIsSilent)
{
    EXPECT_EQ (initialise (fixedBuses (Set::stereo(), Set::stereo()), 0x60006, 0x60006), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_FALSE (m_instance->isPrepared());
    int called = 0;
    product().m_onBlock = [&called] (juce::AudioBuffer<float>&, bool) { ++called; };

    auto inputs = channels (2, 64, 1.0f), outputs = channels (2, 64, 100.0f);
    process (inputs, outputs);
    EXPECT_EQ (called, 0);
    for (const auto& channel : outputs)
        EXPECT_EQ (channel, std::vector<float> (64, 0.0f));

    double bypass = 0.0;
    EXPECT_EQ (m_instance->GetParameterNormalized ("MasterBypassID", &bypass), AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST_F (JuceAAX_ProcessorTest, PlayHeadReadsTheHostTransport)
{
    ASSERT_EQ (initialise (fixedBuses (Set::stereo(), Set::stereo())), AAX_SUCCESS);
    auto& transport = *host().transport();
    transport.m_samplePosition = 96000;
    transport.m_stoppedPosition = 48000;

    auto position = m_instance->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (position->getTimeInSamples(), juce::Optional<int64_t> (48000));
    EXPECT_EQ (position->getTimeInSeconds(), juce::Optional<double> (1.0));
    EXPECT_EQ (position->getBpm(), juce::Optional<double> (120.0));

    transport.m_playing = true;
    EXPECT_EQ (m_instance->getPosition()->getTimeInSamples(), juce::Optional<int64_t> (96000));

    using FrameRate = juce::AudioPlayHead::FrameRate;
    const std::tuple<int32_t, juce::Optional<FrameRate>, double> codes[] {
        { 1, FrameRate().withBaseRate (24), 24.0 },
        { 2, FrameRate().withBaseRate (25), 25.0 },
        { 3, FrameRate().withBaseRate (30).withPullDown(), 29.97002997 },
        { 6, FrameRate().withBaseRate (30).withDrop(), 30.0 },
        { 7, {}, 23.976 },
        { 0, {}, 24.0 },
    };
    for (const auto& [code, rate, divisor] : codes)
    {
        transport.m_timeCode = std::pair (code, 86400);
        const auto info = *m_instance->getPosition();
        EXPECT_EQ (info.getFrameRate(), rate) << code;
        EXPECT_DOUBLE_EQ (*info.getEditOriginTime(), 86400.0 / divisor) << code;
    }
}

TEST_F (JuceAAX_ProcessorTest, SideChainIsSwitchedOnByTheMessageThreadWhileBlocksStaySilent)
{
    ASSERT_EQ (initialise ([] {
                   return new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses().withInput ("In", Set::stereo()).withInput ("Side", Set::mono(), true).withOutput ("Out", Set::stereo()),
                                                     [] (const Layout& l) {
                                                         return l.getMainInputChannelSet() == Set::stereo() && l.getMainOutputChannelSet() == Set::stereo()
                                                                && (l.getChannelSet (true, 1) == Set::mono() || l.getChannelSet (true, 1).isDisabled());
                                                     });
               }),
               AAX_SUCCESS);
    // The host starts with the side chain off, as the processor allows.
    EXPECT_EQ (product().getChannelCountOfBus (true, 1), 0);
    std::vector<int> channelsSeen;
    product().m_onBlock = [&channelsSeen] (juce::AudioBuffer<float>& buffer, bool) { channelsSeen.push_back (buffer.getNumChannels()); };

    auto inputs = channels (3, 64, 1.0f), outputs = channels (2, 64, 100.0f);
    std::vector<float*> in { inputs[0].data(), inputs[1].data(), inputs[2].data() }, out { outputs[0].data(), outputs[1].data() };
    int32_t length = 64, bypass = 0, prepared = 1;
    const auto block = [&] (const int32_t* sideChainIndex) {
        zu::aax::AaxProcessContext context { in.data(), out.data(), &length, &bypass, &m_instanceRecord, &prepared, sideChainIndex, nullptr };
        zu::aax::AaxProcessContext* contexts[] { &context };
        JuceAAX_Processor::processContexts (contexts, contexts + 1);
    };

    const int32_t none = 0, side = 2;
    block (&none); // index 0 is no side chain: nothing to switch
    EXPECT_EQ (channelsSeen, std::vector<int> { 2 });

    block (&side);
    block (&side);
    EXPECT_EQ (channelsSeen, std::vector<int> { 2 }); // silent until the switch
    EXPECT_EQ (outputs[0], std::vector<float> (64, 0.0f));

    m_instance->dispatchPendingMessages();
    EXPECT_EQ (product().getChannelCountOfBus (true, 1), 1);
    block (&side);
    EXPECT_EQ (channelsSeen, (std::vector<int> { 2, 3 }));
}

/*
 * Tests AAX_CHostProcessor through a subclass that shifts output bounds by 48000 samples and makes
 * the protected Controller and EffectParameters accessors public. SetUp gives each test a new
 * processor held in a ZuAaxRef, and TearDown resets it before the base fixture's own teardown
 * runs. The tests check that both interface identifiers resolve to one pointer and that calls made
 * before a host exists fail without crashing. They also check that GetAudio and the side-chain
 * count go through the host's delegate once Initialize succeeds, and how bounds, location and the
 * default entries behave.
 */
#include "ZuAaxTest.h"
#include "ZuAaxTestEffect.h"

#include "AAX_CHostProcessor.h"

namespace
{
using zu::aax_host::text;

/** Moves the output one second (48000 samples) behind the input. */
class DelayingProcessor : public AAX_CHostProcessor
{
public:
    // Adds 48000 to both ends, so InitOutputBounds (100, 200) yields 48100..48200; the base
    // version, called by qualified name later, copies the input unchanged.
    AAX_Result TranslateOutputBounds (int64_t inputStart, int64_t inputEnd, int64_t* outputStart, int64_t* outputEnd) override
    {
        *outputStart = inputStart + 48000;
        *outputEnd = inputEnd + 48000;
        return AAX_SUCCESS;
    }

    using AAX_CHostProcessor::Controller;
    using AAX_CHostProcessor::EffectParameters;
};

class AAX_CHostProcessorTest : public ZuAaxTest
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        // A new processor per test keeps state from Initialize, InitOutputBounds or SetLocation
        // from leaking into the next test.
        m_processor.assign (new DelayingProcessor());
    }

    void TearDown() override
    {
        // The processor is reset before the base teardown, so it is gone before the fixture's own
        // cleanup runs.
        m_processor.reset();
        ZuAaxTest::TearDown();
    }

    ZuAaxRef<DelayingProcessor> m_processor;
};
} // namespace

TEST_F (AAX_CHostProcessorTest, AnswersItsTwoIdentifiers)
{
    for (const auto& iid : { zu::aax::uid::hostProcessorV1, zu::aax::uid::hostProcessorV2 })
    {
        void* raw = nullptr;
        ASSERT_EQ (m_processor->QueryInterface (iid, &raw), AAX_SUCCESS);
        // Both identifiers must yield the same pointer, the object viewed through its V2
        // interface, so V1 callers get the V2 object.
        EXPECT_EQ (raw, static_cast<void*> (static_cast<AAX_IACFHostProcessor_V2*> (m_processor.get())));
        // Balances the reference that a successful query takes, once per identifier.
        m_processor->Release();
    }
}

TEST_F (AAX_CHostProcessorTest, WithoutAHostThereIsNobodyToAsk)
{
    // Before a successful Initialize audio requests fail instead of crashing.
    int32_t count = 64;
    EXPECT_EQ (m_processor->GetAudio (nullptr, 0, 0, &count), AAX_ERROR_NULL_OBJECT);

    // Initialize with no host unknown fails, yet a controller object still exists; audio requests
    // keep failing and the side-chain count stays 0.
    EXPECT_EQ (m_processor->Initialize (nullptr), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_NE (m_processor->Controller(), nullptr);
    EXPECT_EQ (m_processor->GetAudio (nullptr, 0, 0, &count), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (m_processor->GetSideChainInputNum(), 0);
}

TEST_F (AAX_CHostProcessorTest, ForwardsAudioRequestsToTheHostsDelegate)
{
    auto effect = makeTestEffect();
    host().hold (effect.get());
    // Set before Initialize so the later GetSideChainInputNum can only report 3 by reading through
    // the delegate.
    host().hostProcessorDelegate()->m_sideChainInputNum = 3;

    ASSERT_EQ (m_processor->Initialize (host().unknown()), AAX_SUCCESS);
    EXPECT_EQ (m_processor->EffectParameters(), static_cast<AAX_IACFEffectParameters*> (effect.get()));

    float left[16] {};
    float* buffers[] = { left };
    int32_t count = 16;
    // The delegate is told to answer AAX_ERROR_FIFO_FULL, and GetAudio must hand that code back
    // unchanged rather than its own.
    host().hostProcessorDelegate()->setResult (1, AAX_ERROR_FIFO_FULL);
    EXPECT_EQ (m_processor->GetAudio (buffers, 1, 96000, &count), AAX_ERROR_FIFO_FULL);
    // The logged arguments are the same buffer pointer, channel count 1, location 96000 and count
    // pointer, so nothing is rewritten on the way to the delegate.
    EXPECT_EQ (host().log().last(), (ZuAaxHostLog::Call { "hostProcessorDelegate", 1, 1, { text (buffers), "1", "96000", text (&count) } }));
    EXPECT_EQ (m_processor->GetSideChainInputNum(), 3);

    EXPECT_EQ (m_processor->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (m_processor->EffectParameters(), nullptr);
    // A count of 2 shows Uninitialize let go of the processor's reference to the effect.
    EXPECT_EQ (effect->GetRefCount(), 2); // ours and the host's
}

TEST_F (AAX_CHostProcessorTest, KeepsTheBoundsItIsGiven)
{
    int64_t start = 0;
    int64_t end = 0;
    // A null output pointer fails with a parameter error, and the stored input start stays 0, so
    // nothing is recorded on failure.
    EXPECT_EQ (m_processor->InitOutputBounds (100, 200, nullptr, &end), AAX_ERROR_PLUGIN_NULL_PARAMETER);
    EXPECT_EQ (m_processor->InitOutputBounds (100, 200, &start, nullptr), AAX_ERROR_PLUGIN_NULL_PARAMETER);
    EXPECT_EQ (m_processor->GetInputStart(), 0);

    EXPECT_EQ (m_processor->InitOutputBounds (100, 200, &start, &end), AAX_SUCCESS);
    EXPECT_EQ (start, 48100);
    EXPECT_EQ (end, 48200);
    EXPECT_EQ (m_processor->GetInputStart(), 100);
    EXPECT_EQ (m_processor->GetInputEnd(), 200);
    EXPECT_EQ (m_processor->GetOutputStart(), 48100);
    EXPECT_EQ (m_processor->GetOutputEnd(), 48200);

    // The base translation copies the input bounds.
    ZuAaxRef<AAX_CHostProcessor> plain;
    plain.assign (new DelayingProcessor());
    // The qualified call skips the override and reaches the base translation directly.
    EXPECT_EQ (plain->AAX_CHostProcessor::TranslateOutputBounds (5, 9, &start, &end), AAX_SUCCESS);
    EXPECT_EQ (start, 5);
    EXPECT_EQ (end, 9);

    // Negative locations are accepted and stored as given.
    EXPECT_EQ (m_processor->SetLocation (-7), AAX_SUCCESS);
    EXPECT_EQ (m_processor->GetLocation(), -7);
}

TEST_F (AAX_CHostProcessorTest, EntriesWithoutProductWorkAnswerTheirDefaults)
{
    int32_t window = 512;
    // Render and analyze entries report unimplemented and leave the window size at 512; the
    // pre/post hooks simply succeed.
    EXPECT_EQ (m_processor->RenderAudio (nullptr, 0, nullptr, 0, &window), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (m_processor->AnalyzeAudio (nullptr, 0, &window), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (m_processor->PreRender(), AAX_SUCCESS);
    EXPECT_EQ (m_processor->PostRender(), AAX_SUCCESS);
    EXPECT_EQ (m_processor->PreAnalyze(), AAX_SUCCESS);
    EXPECT_EQ (m_processor->PostAnalyze(), AAX_SUCCESS);
    EXPECT_EQ (m_processor->Entry12 (nullptr), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (window, 512);
}

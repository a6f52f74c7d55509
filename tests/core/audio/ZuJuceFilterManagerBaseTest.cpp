/*
 * Checks ZuJuceFilterManagerBase, which keeps two filters, one current and one idle, and switches
 * between them when new settings arrive. GainFilter multiplies samples by a gain it takes from
 * GainContext on update, and it logs each process call's isCurrent flag. The output therefore
 * shows which filter was heard, and the logs show which filters ran. The manager needs setContext
 * before update, prepare, reset or process do anything. The first successful update fills filter
 * 0; later ones fill the idle filter and either swap at once or leave a switch pending until a
 * block that allows a fade crossfades it.
 */
#include <core/audio/ZuJuceFilterManagerBase.h>

#include <gtest/gtest.h>

namespace
{
/** Settings for GainFilter: the gain to take over, and how many updates to refuse first. */
struct GainContext : ZuJuceFilterContext
{
    float gain = 1.0f;
    // Each refused update decrements this, so a value of n makes the filter refuse n updates and
    // accept the next one.
    int refusals = 0;
};

class GainFilter : public ZuJuceFilter
{
public:
    void prepare (ZuJuceFilterContext*, double sampleRate) override { preparedRate = sampleRate; }
    void reset (ZuJuceFilterContext*) override { ++numResets; }

    // Both the current and the idle filter get this call; the flag says which role the filter
    // plays in this block.
    void process (ZuJuceFilterContext*, juce::AudioBuffer<float>& buffer, bool isCurrent) override
    {
        runs.push_back (isCurrent);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int k = 0; k < buffer.getNumSamples(); ++k)
                buffer.getWritePointer (channel)[k] *= gain;
    }

    // Returning false tells the manager the filter is not ready; the gain only changes on a true
    // return, so a refused update leaves the old gain in place.
    bool update (ZuJuceFilterContext* context) override
    {
        auto* settings = static_cast<GainContext*> (context);
        ++numUpdates;
        if (settings->refusals > 0)
        {
            --settings->refusals;
            return false;
        }
        gain = settings->gain;
        return true;
    }

    float gain = 1.0f;
    double preparedRate = 0.0;
    int numResets = 0;
    int numUpdates = 0;
    std::vector<bool> runs; // isCurrent of every process call
};

class GainManager : public ZuJuceFilterManagerBase
{
public:
    // The array holds the two filters the manager switches between.
    ZuJuceFilter& getFilter (int index) override { return filters[index]; }
    GainFilter filters[2];
};

// Every channel is filled with one constant, so the output equals that constant times the gain of
// whichever filter was heard.
juce::AudioBuffer<float> block (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
    return buffer;
}

std::vector<float> samples (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* p = buffer.getReadPointer (channel);
    return { p, p + buffer.getNumSamples() };
}
} // namespace

//==============================================================================
class ZuJuceFilterManagerBaseTest : public ::testing::Test
{
protected:
    /** A manager whose current filter has the given gain. */
    void start (float gain)
    {
        // The context goes in first, because without it update returns false, as the first test
        // shows.
        m_manager.setContext (&m_context);
        m_context.gain = gain;
        ASSERT_TRUE (m_manager.update());
    }

    /** Hands a new gain to the idle filter. */
    bool change (float gain, bool crossfade, int fadeStart = 0)
    {
        m_context.gain = gain;
        m_context.crossfade = crossfade;
        m_context.fadeStartSample = fadeStart;
        // Returns false while a crossfade switch is still pending, since the manager refuses new
        // settings until the fade completes.
        return m_manager.update();
    }

    GainContext m_context;
    GainManager m_manager;
};

TEST_F (ZuJuceFilterManagerBaseTest, NothingHappensWithoutAContext)
{
    // With no context every call is ignored: the buffer keeps its 0.5 samples, and neither filter
    // sees an update, prepare, reset or process call.
    EXPECT_FALSE (m_manager.update());
    m_manager.prepare (48000.0);
    m_manager.reset();

    auto buffer = block (2, 4, 0.5f);
    m_manager.process (buffer, true, true, nullptr);
    EXPECT_EQ (samples (buffer, 0), std::vector<float> (4, 0.5f));

    for (auto& filter : m_manager.filters)
    {
        EXPECT_EQ (filter.numUpdates, 0);
        EXPECT_EQ (filter.preparedRate, 0.0);
        EXPECT_EQ (filter.numResets, 0);
        EXPECT_TRUE (filter.runs.empty());
    }

    // With a context, prepare and reset reach both filters.
    m_manager.setContext (&m_context);
    m_manager.prepare (44100.0);
    m_manager.reset();
    for (auto& filter : m_manager.filters)
    {
        EXPECT_EQ (filter.preparedRate, 44100.0);
        EXPECT_EQ (filter.numResets, 1);
    }
}

TEST_F (ZuJuceFilterManagerBaseTest, FirstUpdateRetriesUntilTheCurrentFilterIsReady)
{
    m_manager.setContext (&m_context);

    // Not initialised: blocks pass untouched.
    auto buffer = block (1, 4, 1.0f);
    // Before the first successful update, process leaves the block alone and calls no filter.
    m_manager.process (buffer, false, false, nullptr);
    EXPECT_TRUE (m_manager.filters[0].runs.empty());

    // Three refusals, then success: one update keeps asking filter 0, four times in all, and never
    // touches filter 1.
    m_context.gain = 2.0f;
    m_context.refusals = 3;
    EXPECT_TRUE (m_manager.update());
    EXPECT_TRUE (m_manager.isInitialised());
    EXPECT_EQ (m_manager.filters[0].numUpdates, 4);
    EXPECT_EQ (m_manager.filters[1].numUpdates, 0);

    m_manager.process (buffer, false, false, nullptr);
    EXPECT_EQ (samples (buffer, 0), std::vector<float> (4, 2.0f));
}

TEST_F (ZuJuceFilterManagerBaseTest, AFilterThatIsNeverReadyDoesNotHangTheFirstUpdate)
{
    m_manager.setContext (&m_context);
    // The retries inside one update are limited, so a filter that keeps refusing makes update
    // return false instead of looping; the manager stays uninitialised and asks again at the next
    // update.
    m_context.refusals = 1000000;
    EXPECT_FALSE (m_manager.update());
    EXPECT_FALSE (m_manager.isInitialised());

    // It is asked again at the next update.
    m_context.refusals = 0;
    EXPECT_TRUE (m_manager.update());
    EXPECT_TRUE (m_manager.isInitialised());
}

TEST_F (ZuJuceFilterManagerBaseTest, WithoutCrossfadeTheFiltersSwapAtOnce)
{
    start (2.0f);
    // Without crossfade, the idle filter, now at gain 3, becomes current at once and nothing is
    // left pending.
    ASSERT_TRUE (change (3.0f, false));
    EXPECT_EQ (m_manager.getCurrentFilterIndex(), 1);
    EXPECT_FALSE (m_manager.isSwitchPending());

    // Only the new filter runs.
    auto buffer = block (2, 4, 1.0f);
    // The third argument allows a fade, but with no pending switch only the current filter runs,
    // once, with isCurrent true.
    m_manager.process (buffer, false, true, nullptr);
    EXPECT_EQ (samples (buffer, 1), std::vector<float> (4, 3.0f));
    EXPECT_TRUE (m_manager.filters[0].runs.empty());
    EXPECT_EQ (m_manager.filters[1].runs, std::vector<bool> { true });

    // Run both (asked for now, or always): the idle one runs on a copy, the output is the current one's.
    buffer = block (2, 4, 1.0f);
    // The second argument runs the idle filter too, with isCurrent false and on a copy of the
    // input, so the output stays 1 × 3 = 3. setRunBoth(true) below makes that happen on every
    // block.
    m_manager.process (buffer, true, false, nullptr);
    EXPECT_EQ (samples (buffer, 0), std::vector<float> (4, 3.0f));
    EXPECT_EQ (m_manager.filters[0].runs, std::vector<bool> { false });

    m_manager.setRunBoth (true);
    buffer = block (2, 4, 1.0f);
    m_manager.process (buffer, false, false, nullptr);
    EXPECT_EQ (samples (buffer, 0), std::vector<float> (4, 3.0f));
    EXPECT_EQ (m_manager.filters[0].runs, (std::vector<bool> { false, false }));
}

TEST_F (ZuJuceFilterManagerBaseTest, WithCrossfadeTheSwitchFadesLinearlyAcrossOneBlock)
{
    start (0.0f);
    // With crossfade, the new settings wait in filter 1 while filter 0 stays current and the
    // switch stays pending.
    ASSERT_TRUE (change (1.0f, true));
    EXPECT_TRUE (m_manager.isSwitchPending());
    EXPECT_EQ (m_manager.getCurrentFilterIndex(), 0);

    // Settings wait until the fade is done.
    EXPECT_FALSE (change (5.0f, true));
    // The refused gain of 5 never reaches filter 1.
    EXPECT_EQ (m_manager.filters[1].gain, 1.0f);

    // A block without fadeNow: both run, the old output is used.
    auto buffer = block (2, 4, 1.0f);
    // Without a fade, the pending switch still makes both filters run, but only filter 0's output
    // of 0 is heard.
    m_manager.process (buffer, false, false, nullptr);
    EXPECT_EQ (samples (buffer, 0), std::vector<float> (4, 0.0f));
    EXPECT_EQ (m_manager.filters[1].runs, std::vector<bool> { false });
    EXPECT_TRUE (m_manager.isSwitchPending());

    // The fade: old output 0, new output 1, so the samples are the new filter's gains.
    buffer = block (2, 4, 1.0f);
    m_manager.process (buffer, false, true, nullptr);
    // Over four samples the new output's weight is k / 4 for sample k, so old 0 and new 1 give 0,
    // 0.25, 0.5 and 0.75. The switch completes within this block.
    const std::vector<float> ramp { 0.0f, 0.25f, 0.5f, 0.75f };
    EXPECT_EQ (samples (buffer, 0), ramp);
    EXPECT_EQ (samples (buffer, 1), ramp);
    EXPECT_EQ (m_manager.getCurrentFilterIndex(), 1);
    EXPECT_FALSE (m_manager.isSwitchPending());

    // Then the new filter alone.
    buffer = block (2, 4, 1.0f);
    m_manager.process (buffer, false, true, nullptr);
    EXPECT_EQ (samples (buffer, 0), std::vector<float> (4, 1.0f));
    // Filter 0 ran in the two blocks while the switch was pending and not afterwards; with nothing
    // pending, the next crossfade update is accepted again.
    EXPECT_EQ (m_manager.filters[0].runs.size(), 2u);
    EXPECT_TRUE (change (5.0f, true));
}

TEST_F (ZuJuceFilterManagerBaseTest, TheFadeStartIsClampedToTheBlock)
{
    struct Case
    {
        int start;
        std::vector<float> expected;
    };
    // The fade runs from the start sample to the block's end. Start 2 leaves samples 0 and 1 old,
    // then weights (k - 2) / 2 give 0 and 0.5. A start of -5 acts like 0, start 3 gives one sample
    // at weight 0, and starts at or past the block length leave every sample old, yet the switch
    // still completes.
    const Case cases[] = {
        { -5, { 0.0f, 0.25f, 0.5f, 0.75f } },
        { 0, { 0.0f, 0.25f, 0.5f, 0.75f } },
        { 2, { 0.0f, 0.0f, 0.0f, 0.5f } },
        { 3, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 4, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 1000, { 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("fade start " + std::to_string (c.start));
        GainManager manager;
        GainContext context;
        manager.setContext (&context);
        context.gain = 0.0f;
        ASSERT_TRUE (manager.update());
        context.gain = 1.0f;
        context.crossfade = true;
        context.fadeStartSample = c.start;
        ASSERT_TRUE (manager.update());

        auto buffer = block (1, 4, 1.0f);
        manager.process (buffer, false, true, nullptr);
        EXPECT_EQ (samples (buffer, 0), c.expected);

        // With or without a fade, the switch is done.
        EXPECT_EQ (manager.getCurrentFilterIndex(), 1);
        EXPECT_FALSE (manager.isSwitchPending());
    }
}

TEST_F (ZuJuceFilterManagerBaseTest, AChainedManagerFadesToItsPartnersCopyAndSwapsBoth)
{
    // First stage: one channel, two samples; old gain 0, new gain 2.
    GainManager first;
    GainContext firstContext;
    first.setContext (&firstContext);
    firstContext.gain = 0.0f;
    ASSERT_TRUE (first.update());
    firstContext.gain = 2.0f;
    firstContext.crossfade = true;
    ASSERT_TRUE (first.update());

    auto firstBlock = block (1, 2, 1.0f);
    // Without a fade the first stage outputs its old gain's 0, while its idle filter runs on a
    // copy the second stage reads below.
    first.process (firstBlock, false, false, nullptr);
    EXPECT_EQ (samples (firstBlock, 0), std::vector<float> (2, 0.0f));

    // Second stage: a larger block, gain 1 in both filters. Its idle filter runs on the
    // first stage's copy (2.0) where that copy reaches, on its own input (3.0) elsewhere.
    start (1.0f);
    ASSERT_TRUE (change (1.0f, true));

    auto buffer = block (2, 4, 3.0f);
    // The first manager is passed as partner. On channel 0 sample 1 mixes old 3 and the copy's 2
    // as 3 × 0.75 + 2 × 0.25 = 2.75, and sample 0 has weight 0 and stays 3. Beyond the copy's two
    // samples and on channel 1, old and new both equal 3. Completing the fade also swaps the
    // partner.
    m_manager.process (buffer, false, true, &first);
    EXPECT_EQ (samples (buffer, 0), (std::vector<float> { 3.0f, 2.75f, 3.0f, 3.0f }));
    EXPECT_EQ (samples (buffer, 1), std::vector<float> (4, 3.0f));

    EXPECT_EQ (m_manager.getCurrentFilterIndex(), 1);
    EXPECT_EQ (first.getCurrentFilterIndex(), 1);
    EXPECT_FALSE (first.isSwitchPending());
}

TEST_F (ZuJuceFilterManagerBaseTest, PrepareMakesTheFirstFilterCurrent)
{
    start (2.0f);
    ASSERT_TRUE (change (3.0f, false));
    ASSERT_EQ (m_manager.getCurrentFilterIndex(), 1);

    // prepare sets the rate on both filters and makes filter 0 current again, whichever filter was
    // current before.
    m_manager.prepare (96000.0);
    EXPECT_EQ (m_manager.getCurrentFilterIndex(), 0);
    EXPECT_EQ (m_manager.filters[0].preparedRate, 96000.0);
    EXPECT_EQ (m_manager.filters[1].preparedRate, 96000.0);
}

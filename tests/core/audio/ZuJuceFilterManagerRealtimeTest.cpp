// Shows that a prepared filter manager never allocates while it processes.

#include "ZuAllocationCounter.h"

#include <core/audio/ZuJuceFilterManagerBase.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
struct GainContext : ZuJuceFilterContext
{
    float gain = 1.0f;
};

class GainFilter : public ZuJuceFilter
{
public:
    // applyGain works in place on the buffer, so the filter itself needs no memory.
    void process (ZuJuceFilterContext*, juce::AudioBuffer<float>& buffer, bool) override { buffer.applyGain (m_gain); }

    bool update (ZuJuceFilterContext* context) override
    {
        m_gain = static_cast<GainContext*> (context)->gain;
        return true;
    }

private:
    float m_gain = 1.0f;
};

class GainManager : public ZuJuceFilterManagerBase
{
public:
    ZuJuceFilter& getFilter (int index) override { return m_filters[index]; }

private:
    GainFilter m_filters[2];
};

} // namespace

class ZuJuceFilterManagerRealtimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter itself must see an allocation, or a pass means nothing.
        zu::test::ZuAllocationCounter counter;
        // The volatile pointer keeps the malloc and free from being optimised away, so the counter
        // must record exactly one allocation.
        void* volatile p = std::malloc (16);
        std::free (p);
        ASSERT_EQ (counter.getAllocations(), 1);
    }
};

TEST_F (ZuJuceFilterManagerRealtimeTest, APreparedManagerNeverAllocatesWhileProcessing)
{
    constexpr int maxChannels = 2;
    constexpr int maxBlock = 512;

    GainContext context;
    GainManager first, second;
    for (auto* manager : { &first, &second })
    {
        manager->setContext (&context);
        manager->prepare (48000.0);
        // reserve sizes the room for the input copy that the idle filter runs on, up to two
        // channels of 512 samples.
        manager->reserve (maxChannels, maxBlock);
        ASSERT_TRUE (manager->update());
    }
    juce::AudioBuffer<float> buffer (maxChannels, maxBlock);
    juce::AudioBuffer<float> smaller (1, 100);

    // Counting starts only after all setup, so construction, prepare, reserve and the two buffers
    // are not counted.
    zu::test::ZuAllocationCounter counter;
    context.crossfade = true;
    for (int round = 0; round < 8; ++round)
    {
        // New settings, a block of the pending switch, then the fade; blocks of varying size.
        context.gain = 0.5f + (float) round;
        context.fadeStartSample = round * 3;
        first.update();
        second.update();

        // Shrinking with the last flag set keeps the existing memory; sizes run from 512 down to
        // 512 - 7 × 37 = 253 samples, all within the reserved size.
        buffer.setSize (maxChannels, maxBlock - round * 37, false, false, true);
        for (int channel = 0; channel < maxChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, buffer.getNumSamples());
        first.process (buffer, false, false, nullptr);
        // On even rounds both filters run, and the partner argument lets the second manager read
        // the first one's idle copy.
        second.process (buffer, round % 2 == 0, false, &first);

        first.process (buffer, false, false, nullptr);
        second.process (buffer, false, true, &first);
        // A one-channel block of 100 samples, smaller than the reserve, runs both filters after
        // the switch has completed.
        second.process (smaller, true, false, &first);
    }
    EXPECT_EQ (counter.getAllocations(), 0);
}

TEST_F (ZuJuceFilterManagerRealtimeTest, WithoutReserveTheFirstCopyAllocates)
{
    GainContext context;
    GainManager manager;
    manager.setContext (&context);
    ASSERT_TRUE (manager.update());
    juce::AudioBuffer<float> buffer (2, 256);

    zu::test::ZuAllocationCounter counter;
    // Neither prepare nor reserve was called, so running both filters has to allocate room for the
    // first copy of the input.
    manager.process (buffer, true, false, nullptr);
    EXPECT_GT (counter.getAllocations(), 0);
}

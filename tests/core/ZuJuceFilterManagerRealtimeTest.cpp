// Counts every heap allocation of the test thread, to show that a prepared
// filter manager never allocates while it processes. This file replaces the
// C allocation functions for its whole executable, so it has an executable
// of its own. Under a sanitizer (which owns malloc) the check is skipped.

#include <core/ZuJuceFilterManagerBase.h>

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZU_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZU_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef ZU_COUNT_ALLOCATIONS
#define ZU_COUNT_ALLOCATIONS 1
#endif

namespace
{
std::atomic<long> numAllocations { 0 };
thread_local bool isCounting = false;

/** Counts the allocations of this thread while it exists. */
struct AllocationCounter
{
    AllocationCounter()
    {
        numAllocations = 0;
        isCounting = true;
    }
    ~AllocationCounter() { isCounting = false; }
    long count() const { return numAllocations.load(); }
};
} // namespace

#if ZU_COUNT_ALLOCATIONS
namespace
{
void countAllocation()
{
    if (isCounting)
        ++numAllocations;
}
} // namespace

// glibc's own allocator, under the names it exports for this purpose.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);

extern "C" void* malloc (size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (size_t count, size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, size_t size) noexcept
{
    countAllocation();
    return __libc_realloc (p, size);
}

extern "C" void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}
#endif

namespace
{
struct GainContext : ZuJuceFilterContext
{
    float gain = 1.0f;
};

class GainFilter : public ZuJuceFilter
{
public:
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
        if (! ZU_COUNT_ALLOCATIONS)
            GTEST_SKIP() << "a sanitizer owns the allocator";

        // The counter itself must see an allocation, or a pass means nothing.
        AllocationCounter counter;
        void* volatile p = std::malloc (16);
        std::free (p);
        ASSERT_EQ (counter.count(), 1);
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
        manager->reserve (maxChannels, maxBlock);
        ASSERT_TRUE (manager->update());
    }
    juce::AudioBuffer<float> buffer (maxChannels, maxBlock);
    juce::AudioBuffer<float> smaller (1, 100);

    AllocationCounter counter;
    context.crossfade = true;
    for (int round = 0; round < 8; ++round)
    {
        // New settings, a block of the pending switch, then the fade; blocks of varying size.
        context.gain = 0.5f + (float) round;
        context.fadeStartSample = round * 3;
        first.update();
        second.update();

        buffer.setSize (maxChannels, maxBlock - round * 37, false, false, true);
        for (int channel = 0; channel < maxChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, buffer.getNumSamples());
        first.process (buffer, false, false, nullptr);
        second.process (buffer, round % 2 == 0, false, &first);

        first.process (buffer, false, false, nullptr);
        second.process (buffer, false, true, &first);
        second.process (smaller, true, false, &first);
    }
    EXPECT_EQ (counter.count(), 0);
}

TEST_F (ZuJuceFilterManagerRealtimeTest, WithoutReserveTheFirstCopyAllocates)
{
    GainContext context;
    GainManager manager;
    manager.setContext (&context);
    ASSERT_TRUE (manager.update());
    juce::AudioBuffer<float> buffer (2, 256);

    AllocationCounter counter;
    manager.process (buffer, true, false, nullptr);
    EXPECT_GT (counter.count(), 0);
}

/*
 * Exercises the reference-counted object model through a minimal effect-GUI object. A fresh object
 * starts at count zero and already counts as live, and every reference taken through the interface
 * or the private unknown moves one shared count. The last Release runs FinalReleaseHook before
 * deletion. An identifier that differs in one bit is refused, and concurrent AddRef,
 * QueryInterface and Release leave the count exact.
 */
#include "ZuAaxTest.h"

#include "ZuAaxObject.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
/** A host-facing object of the smallest kind: the effect GUI interface, one identifier. */
class TestObject : public ZuAaxObject<AAX_IACFEffectGUI>
{
public:
    // The optional counter lets a test observe deletion without touching the deleted object.
    explicit TestObject (std::atomic<int>* deletions = nullptr) : m_deletions (deletions) {}
    ~TestObject() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result) override
    {
        // Lists the effect GUI identifier as the one interface offered besides the base
        // identifier.
        return QueryPrimaryInterface (iid, result, { zu::aax::uid::effectGui });
    }

    void FinalReleaseHook() override { m_finalReleaseSeen = true; }

    AAX_Result Initialize (IACFUnknown*) override { return AAX_SUCCESS; }
    AAX_Result Uninitialize() override { return AAX_SUCCESS; }
    AAX_Result Entry04 (zu::aax::Opaque) override { return AAX_SUCCESS; }
    AAX_Result SetViewContainer (IACFUnknown*) override { return AAX_SUCCESS; }
    AAX_Result GetViewSize (zu::aax::ViewSize*) const override { return AAX_SUCCESS; }
    AAX_Result Entry07 (zu::aax::Opaque) override { return AAX_SUCCESS; }
    AAX_Result Entry08 (zu::aax::Opaque) override { return AAX_SUCCESS; }
    AAX_Result ParameterUpdated (const char*) override { return AAX_SUCCESS; }
    AAX_Result Entry10 (zu::aax::Opaque) override { return AAX_SUCCESS; }
    AAX_Result SetControlHighlightInfo (const char*, bool, int32_t) override { return AAX_SUCCESS; }

    bool m_finalReleaseSeen = false;

private:
    std::atomic<int>* m_deletions;
};

using CACFUnknownTest = ZuAaxTest;
} // namespace

TEST_F (CACFUnknownTest, TheLastReleaseDeletesTheObject)
{
    const int32_t before = CACFUnknown::GetLiveObjectCount();
    std::atomic<int> deletions { 0 };
    auto* object = new TestObject (&deletions);

    // A new object starts at zero references yet already counts as live, so the first AddRef
    // returns 1.
    EXPECT_EQ (object->GetRefCount(), 0);
    EXPECT_EQ (CACFUnknown::GetLiveObjectCount(), before + 1);
    EXPECT_EQ (object->AddRef(), 1u);
    EXPECT_EQ (object->AddRef(), 2u);
    EXPECT_EQ (object->Release(), 1u);
    EXPECT_EQ (deletions.load(), 0);
    EXPECT_EQ (object->Release(), 0u);
    EXPECT_EQ (deletions.load(), 1);
    EXPECT_EQ (CACFUnknown::GetLiveObjectCount(), before);
}

TEST_F (CACFUnknownTest, EveryWayInCountsOnOneCount)
{
    auto* object = new TestObject();
    object->AddRef();

    // The base identifier gives the private unknown, whose Release counts too.
    void* raw = nullptr;
    ASSERT_EQ (object->QueryInterface (zu::aax::uid::unknown, &raw), AAX_SUCCESS);
    auto* privateUnknown = static_cast<IACFUnknown*> (raw);
    // The base identifier gives a pointer distinct from the GUI interface, yet it adds to the same
    // count, which goes from 1 to 2.
    EXPECT_NE (raw, static_cast<void*> (static_cast<AAX_IACFEffectGUI*> (object)));
    EXPECT_EQ (object->GetRefCount(), 2);

    ASSERT_EQ (privateUnknown->QueryInterface (zu::aax::uid::effectGui, &raw), AAX_SUCCESS);
    EXPECT_EQ (raw, static_cast<void*> (static_cast<AAX_IACFEffectGUI*> (object)));
    EXPECT_EQ (object->GetRefCount(), 3);

    // Releases through either pointer lower the one shared count: 3 to 2, then 1, then 0, which
    // deletes the object.
    EXPECT_EQ (privateUnknown->Release(), 2u);
    EXPECT_EQ (object->Release(), 1u);
    EXPECT_EQ (object->Release(), 0u);
}

TEST_F (CACFUnknownTest, RefusesAnIdentifierThatDiffersInItsLastByte)
{
    auto* object = new TestObject();
    object->AddRef();

    auto almost = zu::aax::uid::effectGui;
    almost.data4[7] ^= 0x01;
    // Starting raw at a non-null value shows that the failed query clears it to nullptr.
    void* raw = &raw;
    EXPECT_EQ (object->QueryInterface (almost, &raw), AAX_ERROR_NO_INTERFACE);
    EXPECT_EQ (raw, nullptr);
    EXPECT_EQ ((uint32_t) AAX_ERROR_NO_INTERFACE, 0x80000004u);
    // A refused query leaves the count at 1.
    EXPECT_EQ (object->GetRefCount(), 1);

    EXPECT_EQ (object->QueryInterface (zu::aax::uid::effectGui, nullptr), AAX_ERROR_NULL_ARGUMENT);
    object->Release();
}

TEST_F (CACFUnknownTest, FinalReleaseHookRunsBeforeDeletion)
{
    struct Watched : TestObject
    {
        explicit Watched (bool* seen) : m_seen (seen) {}
        // The derived destructor runs first during deletion, so copying the flag here proves the
        // hook ran before deletion began.
        ~Watched() override { *m_seen = m_finalReleaseSeen; }
        bool* m_seen;
    };

    bool seenAtDeletion = false;
    auto* object = new Watched (&seenAtDeletion);
    object->AddRef();
    object->Release();
    EXPECT_TRUE (seenAtDeletion);
}

TEST_F (CACFUnknownTest, LiveCountFollowsConstructionAndDestruction)
{
    const int32_t before = CACFUnknown::GetLiveObjectCount();
    auto* first = new TestObject();
    auto* second = new TestObject();
    first->AddRef();
    second->AddRef();
    EXPECT_EQ (CACFUnknown::GetLiveObjectCount(), before + 2);
    second->Release();
    EXPECT_EQ (CACFUnknown::GetLiveObjectCount(), before + 1);
    first->Release();
    EXPECT_EQ (CACFUnknown::GetLiveObjectCount(), before);
}

// Under ThreadSanitizer too: the counts only move by atomic steps.
TEST_F (CACFUnknownTest, EightThreadsEndAtTheExactCount)
{
    std::atomic<int> deletions { 0 };
    auto* object = new TestObject (&deletions);
    object->AddRef();

    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        // Each round adds two references and gives both back, so the count returns to the initial
        // 1 after all 8 × 20000 rounds.
        workers.emplace_back ([object] {
            for (int i = 0; i < rounds; ++i)
            {
                object->AddRef();
                void* raw = nullptr;
                if (object->QueryInterface (zu::aax::uid::effectGui, &raw) == AAX_SUCCESS)
                    static_cast<IACFUnknown*> (raw)->Release();
                object->Release();
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    EXPECT_EQ (object->GetRefCount(), 1);
    // No intermediate Release reached zero, so nothing is deleted until this last one.
    EXPECT_EQ (deletions.load(), 0);
    object->Release();
    EXPECT_EQ (deletions.load(), 1);
}

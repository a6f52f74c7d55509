/*
 * Checks FreqDataStore's shape rules, channel layout, copying and cloning by building stores of
 * chosen channel counts and transform sizes, then comparing their counts and flat value arrays.
 * Two helpers give every test the same view of a store. fillWithIndices writes a recognisable
 * pattern. valuesOf turns a store into a vector that is empty when the store holds no block, so
 * empty stores compare equal without reading through null. Stores made through Ptr are
 * reference-counted, and the copy and clone tests check those counts afterwards.
 */
#include <core/audio/FreqDataStore.h>

#include <climits>
#include <gtest/gtest.h>

namespace
{
using DoubleStore = FreqDataStore<double>;
using ComplexStore = FreqDataStore<ComplexType<double>>;

// Writes each value's own index, so a misplaced copy shows up as a wrong number; complex stores
// get (i, -0.5 i), which makes element 5 equal to (5, -2.5).
template <typename T>
void fillWithIndices (FreqDataStore<T>& store)
{
    for (int i = 0; i < store.getNumValues(); ++i)
    {
        if constexpr (std::is_same_v<T, ComplexType<double>>)
            store.getData()[i] = { (double) i, -0.5 * i };
        else
            store.getData()[i] = (T) i;
    }
}

template <typename T>
std::vector<T> valuesOf (const FreqDataStore<T>& store)
{
    const auto* p = store.getData();
    // A store with no values reports a null block, so the range is only built when there is one.
    return p != nullptr ? std::vector<T> (p, p + store.getNumValues()) : std::vector<T>();
}
} // namespace

TEST (FreqDataStoreTest, ShapeFollowsTheTransformSize)
{
    struct Case
    {
        int channels;
        int transformSize;
        int expectedChannels;
        int expectedBins;
    };
    // The bin count is transformSize / 2 + 1 with integer division, never below zero: 1024 gives
    // 513 and 2 gives 2, while -2 gives -1 + 1 = 0 and INT_MIN gives a negative count held at 0.
    // Negative channel counts become 0 without touching the bins. 65536 × 536870913 values
    // overflow an int, so both counts fall to 0.
    const Case cases[] = {
        { 2, 1024, 2, 513 },
        { 1, 0, 1, 1 },
        { 1, 1, 1, 1 },
        { 3, 2, 3, 2 },
        { 1, -1, 1, 1 }, // -1 / 2 is 0
        { 1, -2, 1, 0 },
        { 1, -3, 1, 0 },
        { 1, -4, 1, 0 },
        { 2, INT_MIN, 2, 0 },
        { -1, 1024, 0, 513 },
        { 0, 1024, 0, 513 },
        { 65536, 1 << 30, 0, 0 }, // more values than a count can hold
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.channels) + " x " + std::to_string (c.transformSize));
        DoubleStore store (c.channels, c.transformSize);
        EXPECT_EQ (store.getNumChannels(), c.expectedChannels);
        EXPECT_EQ (store.getNumBins(), c.expectedBins);

        const int numValues = c.expectedChannels * c.expectedBins;
        EXPECT_EQ (store.getNumValues(), numValues);
        // The block is null exactly when there is nothing to hold, and any block that exists
        // starts zeroed.
        EXPECT_EQ (store.getData() == nullptr, numValues == 0);
        EXPECT_EQ (valuesOf (store), std::vector<double> ((size_t) numValues, 0.0)) << "zeroed";
    }
}

TEST (FreqDataStoreTest, ChannelsFollowEachOther)
{
    // Eight gives 8 / 2 + 1 = 5 bins, and channels lie back to back, so channel 2 starts 2 × 5 =
    // 10 values in; indices outside 0 to 2 give null.
    FreqDataStore<int> store (3, 8);
    ASSERT_EQ (store.getNumBins(), 5);
    EXPECT_EQ (store.getChannelData (0), store.getData());
    EXPECT_EQ (store.getChannelData (2), store.getData() + 10);
    EXPECT_EQ (store.getChannelData (3), nullptr);
    EXPECT_EQ (store.getChannelData (-1), nullptr);

    DoubleStore empty (2, -2);
    EXPECT_EQ (empty.getChannelData (0), nullptr);
}

TEST (FreqDataStoreTest, CopyFromTakesTheSourcesShapeAndValues)
{
    struct Case
    {
        const char* name;
        int targetChannels, targetSize, sourceChannels, sourceSize;
        bool keepsBlock; // same number of values: no new block
    };
    // The same-count case keeps its block because 4 × (2 / 2 + 1) = 8 and 2 × (6 / 2 + 1) = 8
    // values. Cases that change the count, including the empty source, are not checked for the
    // block.
    const Case cases[] = {
        { "more channels, same bins", 2, 1024, 4, 1024, false },
        { "fewer bins", 2, 1024, 2, 16, false },
        { "same count, other shape", 4, 2, 2, 6, true },
        { "same shape", 2, 64, 2, 64, true },
        { "empty source", 2, 64, 0, 64, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DoubleStore::Ptr target (new DoubleStore (c.targetChannels, c.targetSize));
        DoubleStore::Ptr source (new DoubleStore (c.sourceChannels, c.sourceSize));
        fillWithIndices (*source);
        const auto* blockBefore = target->getData();

        EXPECT_TRUE (target->copyFrom (source));

        EXPECT_EQ (target->getNumChannels(), source->getNumChannels());
        EXPECT_EQ (target->getNumBins(), source->getNumBins());
        EXPECT_EQ (valuesOf (*target), valuesOf (*source));
        if (source->getNumValues() > 0)
        {
            // A non-empty target must hold its own block after the copy, so the two stores never
            // share storage.
            EXPECT_NE (target->getData(), source->getData());
        }
        if (c.keepsBlock)
        {
            EXPECT_EQ (target->getData(), blockBefore);
        }

        EXPECT_EQ (source->getReferenceCount(), 1) << "the call's reference is released";
    }
}

TEST (FreqDataStoreTest, CopyFromWithoutASourceOrFromItself)
{
    DoubleStore::Ptr store (new DoubleStore (2, 8));
    fillWithIndices (*store);
    const auto before = valuesOf (*store);

    // A null source is refused; copying a store onto itself succeeds and leaves the values and the
    // reference count as they were.
    EXPECT_FALSE (store->copyFrom (nullptr));
    EXPECT_TRUE (store->copyFrom (store));
    EXPECT_EQ (valuesOf (*store), before);
    EXPECT_EQ (store->getReferenceCount(), 1);
}

TEST (FreqDataStoreTest, ACloneIsAnEqualStoreWithABlockOfItsOwn)
{
    ComplexStore::Ptr store (new ComplexStore (3, 256));
    fillWithIndices (*store);

    // clone returns a new store held by one reference only, with the same shape (256 gives 129
    // bins) and values in a block of its own. The write to the clone below leaves the original's
    // element 5 at its filled value (5, -2.5).
    auto clone = store->clone();
    ASSERT_NE (clone, nullptr);
    EXPECT_EQ (clone->getReferenceCount(), 1);
    EXPECT_EQ (clone->getNumChannels(), 3);
    EXPECT_EQ (clone->getNumBins(), 129);
    EXPECT_EQ (valuesOf (*clone), valuesOf (*store));
    EXPECT_NE (clone->getData(), store->getData());

    clone->getData()[5] = { 99.0, 99.0 };
    EXPECT_EQ (store->getData()[5], (ComplexType<double> { 5.0, -2.5 }));

    // The smallest shapes survive a clone too.
    for (int size : { 0, -2 })
    {
        SCOPED_TRACE (size);
        // Size 0 gives 1 bin and -2 gives 0 bins, so both edge shapes are cloned, including the
        // one with no block.
        ComplexStore small (2, size);
        auto smallClone = small.clone();
        EXPECT_EQ (smallClone->getNumChannels(), small.getNumChannels());
        EXPECT_EQ (smallClone->getNumBins(), small.getNumBins());
    }
}

#pragma once

#include "core/audio/FreqDataStore.h"
#include "core/observers/ZuDisplayDataProtocol.h"

#include <atomic>

/**
    Two frequency-data stores that a writer (a spectrum observer) fills in
    turn and a display reads: the writer fills the store of index (state bit
    0), then raises bit 1 (new data); bit 2 is up while it copies. The reader
    takes the latest complete store with readLatestDisplayData.

    Threads: one writing thread and reading threads (the render thread);
    readers serialise on the pair's lock, the writer takes no lock.
*/
template <typename ValueType>
struct ZuDisplayDataPair
{
    static constexpr juce::uint32 writerBufferBit = ZuDisplayDataProtocol::writerBufferBit;
    static constexpr juce::uint32 newDataBit = ZuDisplayDataProtocol::newDataBit;
    static constexpr juce::uint32 writerBusyBit = ZuDisplayDataProtocol::writerBusyBit;

    juce::CriticalSection lock;
    std::atomic<juce::uint32> state { 0 };
    typename FreqDataStore<ValueType>::Ptr stores[2];
};

/** Copies a published store into a reader's: into out's own values when it
    has the same shape (no allocation), else as a new clone. */
template <typename ValueType>
void copyDisplayStore (const typename FreqDataStore<ValueType>::Ptr& latest, typename FreqDataStore<ValueType>::Ptr& out)
{
    if (latest == nullptr)
        return;

    if (out != nullptr && out->getNumValues() == latest->getNumValues())
        out->copyFrom (latest);
    else
        out = latest->clone();
}

/**
    Reader side of the pair: under the pair's lock, when new data is flagged,
    swaps the writer onto the other store (waiting while the writer is busy),
    then copies the store the writer filled last into out: into out's own
    values when it has the same shape (no allocation), else as a new clone.
    Leaves out unchanged when that store does not exist.
*/
template <typename ValueType>
void readLatestDisplayData (ZuDisplayDataPair<ValueType>& pair, typename FreqDataStore<ValueType>::Ptr& out)
{
    const juce::ScopedLock sl (pair.lock);

    copyDisplayStore<ValueType> (pair.stores[ZuDisplayDataProtocol::takeLatestDisplayIndex (pair.state)], out);
}

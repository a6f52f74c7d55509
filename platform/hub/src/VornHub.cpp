/*
 * Keeps the process-wide table of connected instances, passes audio blocks from each publishing
 * connection to the connections that pull from it, and records links between connections.
 * Connections live in slots found by masking the id. A slot's Connection object is reused for
 * later ids and never freed, and its atomic id tells whether it is live. Audio paths take no lock:
 * they pin the connection (Pin) and then its stream (StreamAccess), while dropConnection and
 * replaceStream first clear or swap and then spin until those counts reach zero before freeing
 * anything. Link and membership changes happen under m_lock, and callbacks into instances found
 * under it are made after release, with the target still pinned. Each puller keeps a StreamReader
 * that decides where in the peer's stream it reads, by voting on cycle starts or by matching
 * sample stamps.
 */
#include "VornHub.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace vorncom::hub
{
namespace
{
/** The record this thread last fetched: its channel count is what the caller sized its
    buffer from, so a pull from that peer on this thread fills exactly that many channels.
    Initial-exec: no allocation on the audio thread's first use. */
struct LastRecord
{
    // The peer id passed to getConnectionInfo, recorded even when that lookup fails.
    int32_t peer = invalidId;
    // Zero when the lookup failed, so pulls from that peer on this thread then fill no channels.
    int32_t channels = 0;
};

[[gnu::tls_model ("initial-exec")]] thread_local LastRecord lastRecord;

bool contains (const std::vector<int32_t>& ids, int32_t id)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}

void remove (std::vector<int32_t>& ids, int32_t id)
{
    ids.erase (std::remove (ids.begin(), ids.end(), id), ids.end());
}

// Spins, yielding the thread, until every holder of the count has released it; the seq_cst load
// pairs with the seq_cst increments in Pin and StreamAccess.
void waitUntilZero (const std::atomic<int32_t>& count)
{
    while (count.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

int64_t steadyNanoseconds() noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A reader floor below every place: nothing the peer published is excluded.
constexpr int64_t noFloor = std::numeric_limits<int64_t>::min();

// Silences numSamples samples in each of the first numChannels buffers, skipping null ones; dest
// must have at least numChannels entries.
void clearChannels (float* const* dest, int32_t numChannels, int32_t numSamples)
{
    for (int32_t c = 0; c < numChannels; ++c)
        if (dest[c] != nullptr)
            std::fill (dest[c], dest[c] + numSamples, 0.0f);
}

// Copies as much of text as nameLengthToKeep allows and always terminates, so dest needs room for
// that length plus one.
void copyName (char* dest, const char* text)
{
    const auto length = nameLengthToKeep (text);
    if (length > 0)
        std::memcpy (dest, text, (size_t) length);
    dest[length] = 0;
}

/** A callback to make once the hub lock is released; the target is pinned until then. */
struct PendingCall
{
    // Pinned by a users increment taken under the lock; whoever makes the call releases it.
    Connection* target;
    // The arguments the call passes on; dropConnection's calls use only otherId.
    int32_t id;
    int32_t otherId;
};
} // namespace

//==============================================================================
/** Keeps a live connection from being retired while it is used; empty when the id is not live. */
class Hub::Pin
{
public:
    // A negative id or an empty slot leaves the pin empty; a slot now owned by another id, or
    // retired, gives its count back below.
    Pin (const Hub& hub, int32_t id) noexcept
    {
        auto* c = hub.slotOf (id);
        if (c == nullptr)
            return;

        // Dekker-style with the retirement in dropConnection: either this sees the
        // cleared id, or the retiring thread sees this pin and waits for it.
        c->users.fetch_add (1, std::memory_order_seq_cst);
        if (c->id.load (std::memory_order_seq_cst) == id)
            m_connection = c;
        else
            c->users.fetch_sub (1, std::memory_order_release);
    }

    // Release ordering lets a retiring thread that sees zero also see every use made through this
    // pin.
    ~Pin()
    {
        if (m_connection != nullptr)
            m_connection->users.fetch_sub (1, std::memory_order_release);
    }

    Pin (const Pin&) = delete;
    Pin& operator= (const Pin&) = delete;

    explicit operator bool() const noexcept { return m_connection != nullptr; }
    Connection* operator->() const noexcept { return m_connection; }
    Connection& operator*() const noexcept { return *m_connection; }

private:
    Connection* m_connection = nullptr;
};

/** A pinned connection's current stream, kept from being replaced while in use. */
class Hub::StreamAccess
{
public:
    // Counting before loading pairs with replaceStream, which swaps before waiting: either this
    // loads the fresh stream, or the swap sees the count and waits before deleting the old one.
    explicit StreamAccess (Connection& c) noexcept : m_connection (c)
    {
        m_connection.streamReaders.fetch_add (1, std::memory_order_seq_cst);
        m_stream = m_connection.stream.load (std::memory_order_seq_cst);
    }

    ~StreamAccess() { m_connection.streamReaders.fetch_sub (1, std::memory_order_release); }

    StreamAccess (const StreamAccess&) = delete;
    StreamAccess& operator= (const StreamAccess&) = delete;

    Stream* get() const noexcept { return m_stream; }

private:
    Connection& m_connection;
    Stream* m_stream = nullptr;
};

//==============================================================================
Hub& Hub::get()
{
    // Never destroyed: a plug-in may still call in while the process exits.
    static Hub* hub = new Hub();
    return *hub;
}

Connection* Hub::slotOf (int32_t id) const noexcept
{
    // Masking maps an id to its slot, which may hold a Connection now owned by another id, so
    // callers compare the stored id.
    if (id < 0)
        return nullptr;

    return m_slots[id & (maxConnectionIds - 1)].load (std::memory_order_acquire);
}

Connection* Hub::liveConnection (int32_t id) const noexcept
{
    auto* c = slotOf (id);
    // Every caller here holds m_lock, under which ids are set and cleared, so a relaxed load is
    // enough and no pin is taken.
    return c != nullptr && c->id.load (std::memory_order_relaxed) == id ? c : nullptr;
}

//==============================================================================
void Hub::connect (IVorn* instance, int32_t channels)
{
    if (instance == nullptr || ! isValidChannelCount (channels))
        return;

    // An instance already connected under its current id is left as it is; the pin is needed
    // because no lock is held yet.
    if (Pin existing (*this, instance->getUniqueId()); existing && existing->instance == instance)
        return;

    // Ask the instance before taking the lock.
    const int32_t magic = instance->getInterfaceMagic();
    const bool receiver = instance->isReceiver();
    char fallbackName[maxNameLength + 1];
    copyName (fallbackName, instance->getVornName());

    int32_t id = invalidId;
    try
    {
        // Allocated before the lock; each stream takes a fresh generation, so readers notice a
        // replacement even at the same address.
        auto stream = std::make_unique<Stream> (channels, defaultBlockSize, m_nextGeneration.fetch_add (1));

        std::lock_guard<std::mutex> sl (m_lock);
        // Counts live ids only; a slot still being retired stays occupied and the search below
        // skips it.
        if ((int32_t) m_liveIds.size() >= maxConnectionIds)
            return;

        // The next id whose slot is free: ids keep rising and are never given twice.
        int32_t candidate = m_nextId;
        // Example: with m_nextId 5 and the slot of 5 still occupied by a connection being dropped,
        // candidate 6 is tried next.
        for (;; ++candidate)
        {
            if (candidate == std::numeric_limits<int32_t>::max())
                return;

            auto* c = m_slots[candidate & (maxConnectionIds - 1)].load (std::memory_order_relaxed);
            if (c == nullptr || ! c->occupied)
                break;
        }

        auto& slot = m_slots[candidate & (maxConnectionIds - 1)];
        // Connection objects are made once per slot and reused, so pointers taken from slots stay
        // valid after retirement.
        if (slot.load (std::memory_order_relaxed) == nullptr)
            slot.store (new Connection(), std::memory_order_release);

        // Reserved before the record is touched so the push_back after the id goes live cannot
        // throw.
        m_liveIds.reserve (m_liveIds.size() + 1);

        auto& c = *slot.load (std::memory_order_relaxed);
        c.occupied = true;
        c.instance = instance;
        c.magic = magic;
        c.receiver = receiver;
        std::memcpy (c.fallbackName, fallbackName, sizeof (fallbackName));
        c.channels.store (channels, std::memory_order_relaxed);
        c.blockSize.store (0, std::memory_order_relaxed);
        c.sampleRate.store (0, std::memory_order_relaxed);
        c.stopCount.store (0, std::memory_order_relaxed);
        // The slot now owns the stream; dropConnection or replaceStream deletes it.
        c.stream.store (stream.release(), std::memory_order_relaxed);
        c.readerRestarts.store (0, std::memory_order_relaxed);
        c.readerPrepares.store (0, std::memory_order_relaxed);
        c.readerPreparedNs.store (0, std::memory_order_relaxed);
        // The new owner starts with a fresh reader, link list and restore state, nothing left by
        // the slot's earlier id.
        c.reader = StreamReader();
        c.stampedCount = 0;
        c.links.clear();
        c.savedId = invalidId;
        c.wantedPeers.clear();
        // Stored last and seq_cst, so a Pin that matches this id sees every field set above.
        c.id.store (candidate, std::memory_order_seq_cst); // live from here on

        m_liveIds.push_back (candidate);
        m_nextId = candidate + 1;
        id = candidate;
    }
    catch (const std::bad_alloc&)
    {
        // A failed allocation leaves the instance unconnected; nothing was made live.
        return;
    }

    instance->setHubConnection (this, id);
}

void Hub::setSampleRate (IVorn* instance, double sampleRate)
{
    if (instance == nullptr)
        return;

    Pin c (*this, instance->getUniqueId());
    if (! c || c->instance != instance)
        return;

    const bool usable = std::isfinite (sampleRate) && sampleRate > 0.0 && sampleRate < (double) std::numeric_limits<int32_t>::max();
    // Example: 44100.4 is stored as 44100; NaN, zero, negative or out-of-range rates store 0.
    c->sampleRate.store (usable ? (int32_t) std::lround (sampleRate) : 0, std::memory_order_relaxed);
}

void Hub::dropConnection (int32_t id)
{
    std::vector<PendingCall> ended;
    Connection* c = nullptr;

    {
        std::lock_guard<std::mutex> sl (m_lock);
        c = liveConnection (id);
        if (c == nullptr)
            return;

        // Reserved first so no push_back after a peer is pinned can throw; each live peer loses
        // its link back and stays pinned until told after the lock.
        ended.reserve (c->links.size());
        for (auto peerId : c->links)
        {
            auto* peer = liveConnection (peerId);
            if (peer == nullptr)
                continue;

            remove (peer->links, id);
            peer->users.fetch_add (1, std::memory_order_seq_cst); // live under the lock: a valid pin
            ended.push_back ({ peer, peerId, id });
        }

        c->links.clear();
        c->wantedPeers.clear();
        // Clearing the id makes every new Pin and liveConnection miss this connection.
        c->id.store (invalidId, std::memory_order_seq_cst);
        remove (m_liveIds, id);
    }

    // From here no new pin succeeds; wait for the ones in progress (audio
    // operations, and callbacks into this instance from other threads).
    waitUntilZero (c->users);

    // With no pins left, no StreamAccess on this connection remains either, since each is taken
    // through a pin, so the stream can be deleted at once.
    c->instance->setHubConnection (nullptr, invalidId);
    delete c->stream.exchange (nullptr);
    c->instance = nullptr;

    {
        std::lock_guard<std::mutex> sl (m_lock);
        // Only now can connect reuse the slot; until here its search skips it.
        c->occupied = false;
    }

    for (auto& call : ended)
    {
        // Each former peer is told which id left, then unpinned.
        call.target->instance->resetTestState (call.otherId);
        call.target->users.fetch_sub (1, std::memory_order_release);
    }
}

int32_t Hub::getConnectionIds (int32_t* ids)
{
    if (ids == nullptr)
        return 0;

    std::lock_guard<std::mutex> sl (m_lock);
    // The caller's buffer must hold maxConnectionIds entries; the count returned is how many were
    // written.
    const auto count = std::min ((int32_t) m_liveIds.size(), maxConnectionIds);
    std::copy (m_liveIds.begin(), m_liveIds.begin() + count, ids);
    return count;
}

VornConnectionInfo* Hub::getConnectionInfo (VornConnectionInfo* info, int32_t id)
{
    if (info == nullptr)
        return nullptr;

    *info = VornConnectionInfo();
    // Recorded before the lookup, so a failed lookup leaves 0 channels for this peer on this
    // thread.
    lastRecord = { id, 0 };

    Pin c (*this, id);
    if (! c)
        return info;

    info->valid = 1;
    info->isReceiver = c->receiver ? 1 : 0;
    info->magic = c->magic;
    info->channels = c->channels.load (std::memory_order_relaxed);
    info->sampleRate = c->sampleRate.load (std::memory_order_relaxed);
    info->gain = c->instance->getSharedGain();

    // Falls back to the name kept at connect when the instance reports an empty one.
    c->instance->copyInstanceName (info->name, sizeof (info->name));
    if (info->name[0] == 0)
        copyName (info->name, c->fallbackName);

    lastRecord.channels = info->channels;
    return info;
}

void Hub::restoreLink (IVorn* instance, int32_t savedId, const char* name, int32_t numConnections, int32_t numLinked, const int32_t* linkedIds)
{
    (void) numConnections; // informative only: the ids say everything

    if (instance == nullptr)
        return;

    const int32_t id = instance->getUniqueId();
    std::vector<PendingCall> requests;

    try
    {
        // Built before the lock; a negative numLinked gives an empty list, and more than
        // maxConnectionIds ids are cut to that many.
        std::vector<int32_t> wanted;
        if (linkedIds != nullptr)
            wanted.assign (linkedIds, linkedIds + std::clamp (numLinked, 0, maxConnectionIds));

        std::lock_guard<std::mutex> sl (m_lock);
        auto* c = liveConnection (id);
        if (c == nullptr || c->instance != instance)
            return;

        // This call into the instance runs with m_lock held.
        if (name != nullptr && name[0] != 0)
            instance->setInstanceName (name);

        c->savedId = savedId;
        c->wantedPeers = std::move (wanted);

        // Two connections belong together when each names the other by the id of the
        // session that saved them (the current id for one that restored nothing).
        for (auto otherId : m_liveIds)
        {
            auto* other = liveConnection (otherId);
            if (other == nullptr || other == c || contains (c->links, otherId))
                continue;

            // Example: a session saved A as 3 and B as 7; A restores with savedId 3 wanting {7}, B
            // with savedId 7 wanting {3}. Whichever restores second matches here: the other's
            // identity is in its list and its savedId in the other's.
            const int32_t otherIdentity = other->savedId != invalidId ? other->savedId : otherId;
            if (! contains (c->wantedPeers, otherIdentity) || ! contains (other->wantedPeers, savedId))
                continue;

            // The receiver links itself, so that it knows its peer.
            if (c->receiver || other->receiver)
            {
                auto* receiver = c->receiver ? c : other;
                // Reserved before the pin is taken, so a failed allocation cannot leave a users
                // count with no call to release it.
                requests.reserve (requests.size() + 1);
                receiver->users.fetch_add (1, std::memory_order_seq_cst);
                requests.push_back ({ receiver, receiver == c ? id : otherId, receiver == c ? otherId : id });
            }
            else
            {
                // Two publishers are linked directly under the lock, with no callback.
                c->links.push_back (otherId);
                other->links.push_back (id);
            }
        }
    }
    catch (const std::bad_alloc&)
    {
    }

    // Requests collected before an allocation failure are still made, so every pin taken is
    // released.
    for (auto& request : requests)
    {
        request.target->instance->onLinkRequest (request.id, request.otherId);
        request.target->users.fetch_sub (1, std::memory_order_release);
    }
}

bool Hub::link (int32_t id, int32_t otherId)
{
    if (id == otherId)
        return false;

    try
    {
        std::lock_guard<std::mutex> sl (m_lock);
        auto* a = liveConnection (id);
        auto* b = liveConnection (otherId);
        if (a == nullptr || b == nullptr)
            return false;

        // Reserving both lists first means both directions are added or neither. A pair already
        // linked is left as it is and still reports true.
        if (! contains (a->links, otherId))
        {
            a->links.reserve (a->links.size() + 1);
            b->links.reserve (b->links.size() + 1);
            a->links.push_back (otherId);
            b->links.push_back (id);
            // Bumping the restart counters makes each side's next pull start a fresh reading.
            a->readerRestarts.fetch_add (1, std::memory_order_release);
            b->readerRestarts.fetch_add (1, std::memory_order_release);
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void Hub::unlink (int32_t id, int32_t otherId)
{
    std::lock_guard<std::mutex> sl (m_lock);
    // Each direction is removed on its own, skipping a side that is no longer live; restart
    // counters move even when no link existed.
    for (auto [c, other] : { std::pair { liveConnection (id), otherId }, std::pair { liveConnection (otherId), id } })
    {
        if (c != nullptr)
        {
            remove (c->links, other);
            c->readerRestarts.fetch_add (1, std::memory_order_release);
        }
    }
}

int32_t Hub::getLinkedIds (int32_t* ids, int32_t id)
{
    // An unknown id, which copyLinks reports as -1, gives 0 here; the buffer must hold
    // maxConnectionIds entries.
    return ids != nullptr ? std::max (copyLinks (id, ids, maxConnectionIds), 0) : 0;
}

//==============================================================================
void Hub::replaceStream (Connection& c, int32_t channels, int32_t blockSize)
{
    // Allocating first means a bad_alloc leaves the old stream and channel count untouched.
    // Callers hold m_lock, so two replacements never overlap.
    auto* fresh = new Stream (channels, blockSize, m_nextGeneration.fetch_add (1));
    c.channels.store (channels, std::memory_order_relaxed);

    // Same pattern as the pins: a reader that got the old stream is counted, and waited for.
    auto* old = c.stream.exchange (fresh, std::memory_order_seq_cst);
    waitUntilZero (c.streamReaders);
    delete old;
}

void Hub::setChannelCount (int32_t id, int32_t channels)
{
    if (! isValidChannelCount (channels))
        return;

    Pin c (*this, id);
    if (! c)
        return;

    try
    {
        std::lock_guard<std::mutex> sl (m_lock);
        const int32_t blockSize = c->blockSize.load (std::memory_order_relaxed);
        auto* current = c->stream.load (std::memory_order_relaxed);
        // Keeps the block size already set, or the default if none was; an unchanged channel count
        // leaves the stream alone.
        if (current == nullptr || current->getNumChannels() != channels)
            replaceStream (*c, channels, blockSize > 0 ? blockSize : defaultBlockSize);
    }
    catch (const std::bad_alloc&)
    {
    }
}

void Hub::setBlockSize (int32_t id, int32_t samplesPerBlock)
{
    if (samplesPerBlock <= 0)
        return;

    Pin c (*this, id);
    if (! c)
        return;

    // The instance prepares again: its reading of peers starts afresh, without what came before.
    c->readerPreparedNs.store (steadyNanoseconds(), std::memory_order_relaxed);
    // The time is stored before the counter is released, so a pull that sees the new count also
    // sees the time.
    c->readerPrepares.fetch_add (1, std::memory_order_release);

    try
    {
        std::lock_guard<std::mutex> sl (m_lock);
        c->blockSize.store (samplesPerBlock, std::memory_order_relaxed);
        auto* current = c->stream.load (std::memory_order_relaxed);
        // A stream whose length or block size no longer fits is replaced; otherwise it is kept and
        // only restarted.
        if (current == nullptr || current->getLength() != Stream::lengthFor (samplesPerBlock) || current->getBlockSize() != samplesPerBlock)
            replaceStream (*c, c->channels.load (std::memory_order_relaxed), samplesPerBlock);
        else
            current->startAfresh(); // what it published before is over
    }
    catch (const std::bad_alloc&)
    {
    }
}

void Hub::transportStopped (int32_t id)
{
    // getStopCount reads this count back.
    if (Pin c (*this, id); c)
        c->stopCount.fetch_add (1, std::memory_order_relaxed);
}

//==============================================================================
void Hub::pushAudio (int32_t id, const float* const* channels, int32_t numSamples)
{
    push (id, channels, numSamples, false, 0);
}

void Hub::pushAudioTimestamped (int32_t id, const float* const* channels, int32_t numSamples, int64_t samplePosition)
{
    push (id, channels, numSamples, true, samplePosition);
}

void Hub::push (int32_t id, const float* const* channels, int32_t numSamples, bool stamped, int64_t samplePosition) noexcept
{
    if (channels == nullptr || numSamples <= 0)
        return;

    Pin c (*this, id);
    if (! c)
        return;

    StreamAccess access (*c);
    auto* stream = access.get();
    if (stream == nullptr)
        return;

    // The publisher pushes each block stamped, then plain: the second is the same block.
    const int32_t numChannels = stream->getNumChannels();
    // Example: a stamped push of 256 samples from buffers P, then a plain push of 256 from P,
    // writes once; a plain push of 128, or from other buffers, is written. Only the push right
    // after a stamped one can match, as every push clears the count.
    const bool sameAsStamped = ! stamped && c->stampedCount == numSamples
                               && std::equal (channels, channels + numChannels, c->stampedChannels.begin());
    c->stampedCount = 0;
    if (sameAsStamped)
        return;

    if (stamped)
    {
        // The caller's array must hold at least the stream's channel count of pointers, since that
        // many are compared and copied.
        std::copy (channels, channels + numChannels, c->stampedChannels.begin());
        c->stampedCount = numSamples;
    }

    stream->write (channels, numSamples, stamped, samplePosition, steadyNanoseconds());
}

// Prefers the count this thread's caller sized its buffers from; for any other peer it uses the
// peer's current count, or 0 when the peer is gone.
int32_t Hub::channelsToFill (int32_t peer) noexcept
{
    if (lastRecord.peer == peer)
        return lastRecord.channels;

    Pin c (*this, peer);
    return c ? c->channels.load (std::memory_order_relaxed) : 0;
}

void Hub::pullAudio (int32_t id, float* const* dest, int32_t numSamples, int32_t peer)
{
    pull (id, dest, numSamples, peer, false, 0);
}

void Hub::pullAudioTimestamped (int32_t id, float* const* dest, int32_t numSamples, int32_t peer, int64_t samplePosition)
{
    pull (id, dest, numSamples, peer, true, samplePosition);
}

void Hub::pull (int32_t id, float* const* dest, int32_t numSamples, int32_t peer, bool stamped, int64_t samplePosition) noexcept
{
    if (dest == nullptr || numSamples <= 0)
        return;

    // Taken before the pins, so even a missing peer leaves the caller's buffers silent across the
    // expected width.
    const int32_t numChannels = channelsToFill (peer);

    Pin self (*this, id);
    Pin source (*this, peer);
    if (! self || ! source)
    {
        clearChannels (dest, numChannels, numSamples);
        return;
    }

    StreamAccess access (*source);
    auto* stream = access.get();
    if (stream == nullptr)
    {
        clearChannels (dest, numChannels, numSamples);
        return;
    }

    // Only this connection's own pulls touch its reader.
    auto& reader = self->reader;
    // Acquire loads pair with the release increments in link, unlink and setBlockSize, so a seen
    // prepare count comes with its prepare time.
    const uint32_t restarts = self->readerRestarts.load (std::memory_order_acquire);
    const uint32_t prepares = self->readerPrepares.load (std::memory_order_acquire);
    // Any change of peer, stream generation, links or prepares ends the current reading.
    const bool sameReading = reader.peer == peer && reader.generation == stream->getGeneration()
                             && reader.restartsSeen == restarts && reader.preparesSeen == prepares;

    // The plain pull of the block a stamped pull has just been made for: the
    // place as it was before the stamps (the caller compares the two).
    if (! stamped && reader.afterStamped && sameReading && numSamples == reader.stampedCount)
    {
        // Reads again from where the stamped pull started, without advancing pulled, so the two
        // pulls differ only by what the stamps moved.
        reader.afterStamped = false;
        stream->read (dest, numChannels, numSamples, reader.stampedFrom, reader.floor);
        return;
    }
    // Any other pull ends the pairing.
    reader.afterStamped = false;

    const int64_t written = stream->getWritten();
    const int32_t cycle = stream->getBlockSize(); // the most the peer pushes in a cycle
    // Example: with base 10000, publisherLatency L and 512 samples pulled, the place is 10512 - L.
    auto place = [&reader] { return reader.base - publisherLatency + reader.pulled; };

    // A place ahead of what the peer has published (it has not processed for a
    // while) or a store behind it is lost: start again, as after a link.
    const bool lost = sameReading && reader.settled
                      && (place() + numSamples > written + cycle || written - place() > stream->getCapacity());

    // Example: written 10000, cycle 512, place 10600 and numSamples 256 give 10856 > 10512, so the
    // reading is lost and restarts.
    if (! sameReading || lost)
    {
        const bool prepared = reader.preparesSeen != prepares;
        // A lost reading keeps its floor; a fresh one has none unless its own prepare set one.
        const int64_t keptFloor = lost ? reader.floor : noFloor;
        reader = StreamReader();
        reader.peer = peer;
        reader.generation = stream->getGeneration();
        reader.restartsSeen = restarts;
        reader.preparesSeen = prepares;
        reader.base = written; // until the first judgement
        // After its own setBlockSize, nothing the peer published before it.
        reader.floor = prepared ? stream->firstPlaceSince (self->readerPreparedNs.load (std::memory_order_relaxed)) : keptFloor;
    }

    // A place the reader has been heard from leaves a seam when the stamps move it.
    const bool heardBefore = reader.settled;

    if (! reader.settled)
    {
        // Which of the peer's pushes belong to this cycle: each pull judges
        // again while it gets nothing audible; the majority holds.
        int64_t cycleStart = 0;
        // A found cycle start votes for the base that puts the place there; a new candidate takes
        // the least-counted vote's entry, and the base follows the most-counted.
        if (stream->findCycleStart (steadyNanoseconds(), (double) source->sampleRate.load (std::memory_order_relaxed), numSamples, cycleStart))
        {
            // Subtracting pulled makes place() come out as cycleStart - publisherLatency.
            const int64_t candidate = cycleStart - reader.pulled;
            auto* vote = std::find_if (reader.votes.begin(), reader.votes.end(), [&] (auto& v) { return v.count > 0 && v.base == candidate; });
            if (vote == reader.votes.end())
            {
                vote = std::min_element (reader.votes.begin(), reader.votes.end(), [] (auto& a, auto& b) { return a.count < b.count; });
                *vote = { candidate, 0 };
            }
            ++vote->count;

            reader.base = std::max_element (reader.votes.begin(), reader.votes.end(), [] (auto& a, auto& b) { return a.count < b.count; })->base;
        }

        // Settling ends the voting: it happens once the span this pull reads ends above the
        // highest of the reader's floor, the stream's floor and the oldest sample kept.
        const int64_t lowest = std::max ({ reader.floor, stream->getFloor(), written - stream->getCapacity() });
        reader.settled = place() + numSamples > lowest;
    }

    if (stamped)
    {
        reader.afterStamped = true;
        reader.stampedFrom = place();
        reader.stampedCount = numSamples;

        // The frames stamped where the caller stands, when they lie the
        // latency before what the peer has published of this cycle.
        int64_t found = 0;
        if (stream->findStamped (samplePosition, numSamples, found))
        {
            // Example: found 4096, written 4096 + publisherLatency + 200, cycle 512: behind is
            // 200, within a cycle, so the base moves to make place() 4096 and the reading settles.
            const int64_t behind = written - (found + publisherLatency);
            if (behind >= 0 && behind <= cycle)
            {
                reader.base = found + publisherLatency - reader.pulled;
                reader.settled = true;
                // A reading heard before keeps its old place in stampedFrom for the plain pull;
                // one never heard uses the stamped place for both.
                if (! heardBefore)
                    reader.stampedFrom = place();
            }
        }
    }

    // pulled grows with every read, so successive pulls read successive samples from one base.
    stream->read (dest, numChannels, numSamples, place(), reader.floor);
    reader.pulled += numSamples;
}

void Hub::setConnectionGain (int32_t id, float gain)
{
    // Non-finite gains are ignored; others are clamped, so 1.5 becomes 1 and -0.2 becomes 0.
    if (! std::isfinite (gain))
        return;

    if (Pin c (*this, id); c)
        c->instance->setSharedGain (std::clamp (gain, 0.0f, 1.0f));
}

//==============================================================================
bool Hub::setTestState (int32_t id, int32_t state)
{
    // Only states 100 to 105 reach the instance; anything else returns false without a lookup.
    if (state < 100 || state > 105)
        return false;

    Pin c (*this, id);
    if (! c)
        return false;

    c->instance->setTestState (state);
    return true;
}

int32_t Hub::getChannelCount (int32_t id)
{
    Pin c (*this, id);
    // -1 marks an id that is not live.
    return c ? c->channels.load (std::memory_order_relaxed) : -1;
}

int32_t Hub::getBlockSize (int32_t id)
{
    Pin c (*this, id);
    return c ? c->blockSize.load (std::memory_order_relaxed) : -1;
}

int32_t Hub::getStopCount (int32_t id)
{
    Pin c (*this, id);
    return c ? c->stopCount.load (std::memory_order_relaxed) : -1;
}

// Example: five links and capacity 3 copy and return 3; a negative capacity copies nothing and
// returns 0; an unknown id returns -1 and leaves ids untouched.
int32_t Hub::copyLinks (int32_t id, int32_t* ids, int32_t capacity)
{
    std::lock_guard<std::mutex> sl (m_lock);
    auto* c = liveConnection (id);
    if (c == nullptr)
        return -1;

    const auto count = (int32_t) c->links.size();
    if (ids != nullptr)
        std::copy (c->links.begin(), c->links.begin() + std::clamp (count, 0, capacity), ids);
    return std::min (count, std::max (capacity, 0));
}

int32_t Hub::getNumConnections()
{
    std::lock_guard<std::mutex> sl (m_lock);
    // Counts live ids only, not slots still being retired.
    return (int32_t) m_liveIds.size();
}

} // namespace vorncom::hub

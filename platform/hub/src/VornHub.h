#pragma once

#include "VornHubStream.h"

#include <vorncom/VornCom.h>

#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <vector>

namespace vorncom::hub
{

/** One connection's reading of a peer's stream (see IVornManager::pullAudio).

    Only that connection's own pulls touch it, one after another (a host may
    move an instance between audio threads from one block to the next, never
    run one block beside another); the message thread only asks for a new
    start, through the counters in Connection.
*/
struct StreamReader
{
    int32_t peer = invalidId;
    uint64_t generation = 0;
    uint32_t restartsSeen = 0;
    uint32_t preparesSeen = 0;

    // The place of the next frame: base - publisherLatency + pulled, where base
    // is the place of the peer's first frame of the cycle of the first pull.
    int64_t base = 0;
    int64_t pulled = 0;
    int64_t floor = std::numeric_limits<int64_t>::min(); // frames before it are not this reader's (those from before its setBlockSize)
    bool settled = false; // base holds (a pull got audible frames, or stamps set it)

    // While not settled, each pull's judgement of base (a few candidates and their votes).
    struct Vote
    {
        int64_t base = 0;
        int32_t count = 0;
    };
    std::array<Vote, 4> votes {};

    // The last pull was stamped: the place it started from, and its length.
    bool afterStamped = false;
    int64_t stampedFrom = 0;
    int32_t stampedCount = 0;
};

/** One connection, kept in a slot of the hub that is reused by later connections
    but never freed, so that an audio thread may look at a slot at any time.

    A slot is live while `id` holds the connection's id. Audio-thread operations
    "pin" it (users + 1, then check the id) instead of taking the hub lock; the
    hub retires a connection by clearing the id and waiting until no pin is left.
*/
struct Connection
{
    std::atomic<int32_t> id { invalidId };
    std::atomic<int32_t> users { 0 }; // pins: audio operations, record reads, callbacks in progress

    // Fixed while the connection is live (written before its id is published).
    IVorn* instance = nullptr;
    int32_t magic = -1;
    bool receiver = false;
    char fallbackName[maxNameLength + 1] = {}; // getVornName at connect

    std::atomic<int32_t> channels { 0 };
    std::atomic<int32_t> blockSize { 0 }; // as last set; 0 until then
    std::atomic<int32_t> sampleRate { 0 }; // Hz as the instance told it; 0 until then
    std::atomic<int32_t> stopCount { 0 };

    // The published audio, replaced on the message thread under the hub lock;
    // streamReaders counts the threads inside it.
    std::atomic<Stream*> stream { nullptr };
    std::atomic<int32_t> streamReaders { 0 };

    // This connection's reading of a peer's stream: the message thread asks
    // for a new start (a link or unlink; a setBlockSize, which also makes it
    // start without the frames from before); its own pulls do the rest.
    std::atomic<uint32_t> readerRestarts { 0 };
    std::atomic<uint32_t> readerPrepares { 0 };
    std::atomic<int64_t> readerPreparedNs { 0 }; // when the last setBlockSize came (steady clock)
    StreamReader reader;

    // The channel pointers and length of this connection's last push when it
    // was stamped (its own pushes only): a plain push of the same is that block again.
    std::array<const float*, maxChannels> stampedChannels {};
    int32_t stampedCount = 0;

    // Under the hub lock.
    bool occupied = false; // live, or being retired
    std::vector<int32_t> links;
    int32_t savedId = invalidId; // the id of the session its state came from
    std::vector<int32_t> wantedPeers; // the ids linked to it in that session
};

//==============================================================================
/** The stand-in hub: one per process (the library holds it), no threads of its own.

    Ids count up from 1 and are never given out twice. Message-thread operations
    serialise on one mutex; audio-thread operations (push, pull, records, gain)
    never take it. Callbacks into instances are made with the mutex released and
    the instance pinned, so that a dropConnection on another thread waits for
    them; none is made from inside link.
*/
class Hub final : public IVornManager
{
public:
    /** The process-wide hub; it is never destroyed (the library is never unloaded either). */
    static Hub& get();

    /** VornComManagerConnect2: registers the instance and sets its hub pointer and id. */
    void connect (IVorn* instance, int32_t channels);

    /** VornComManagerSampleRate: the connected instance runs at this rate (Hz, rounded; 0 when not positive and finite). */
    void setSampleRate (IVorn* instance, double sampleRate);

    //==============================================================================
    void dropConnection (int32_t id) override;
    int32_t getConnectionIds (int32_t* ids) override;
    VornConnectionInfo* getConnectionInfo (VornConnectionInfo* info, int32_t id) override;
    void restoreLink (IVorn* instance, int32_t savedId, const char* name, int32_t numConnections, int32_t numLinked, const int32_t* linkedIds) override;
    bool link (int32_t id, int32_t otherId) override;
    void unlink (int32_t id, int32_t otherId) override;
    int32_t getLinkedIds (int32_t* ids, int32_t id) override;
    void setChannelCount (int32_t id, int32_t channels) override;
    void setBlockSize (int32_t id, int32_t samplesPerBlock) override;
    void transportStopped (int32_t id) override;
    void reservedSlot11() override {}
    void pushAudio (int32_t id, const float* const* channels, int32_t numSamples) override;
    void pushAudioTimestamped (int32_t id, const float* const* channels, int32_t numSamples, int64_t samplePosition) override;
    void pullAudio (int32_t id, float* const* dest, int32_t numSamples, int32_t peer) override;
    void pullAudioTimestamped (int32_t id, float* const* dest, int32_t numSamples, int32_t peer, int64_t samplePosition) override;
    void reservedSlot16() override {}
    void setConnectionGain (int32_t id, float gain) override;

    //==============================================================================
    // For the library's test-only exports.
    bool setTestState (int32_t id, int32_t state);
    int32_t getChannelCount (int32_t id);
    int32_t getBlockSize (int32_t id);
    int32_t getStopCount (int32_t id);
    int32_t copyLinks (int32_t id, int32_t* ids, int32_t capacity);
    int32_t getNumConnections();

    /** The block size the stores are sized for until an instance sets its own. */
    static constexpr int32_t defaultBlockSize = 2048;

private:
    Hub() = default;
    ~Hub() = default;

    class Pin;
    class StreamAccess;

    Connection* slotOf (int32_t id) const noexcept;
    Connection* liveConnection (int32_t id) const noexcept; // under the lock
    void replaceStream (Connection& connection, int32_t channels, int32_t blockSize); // under the lock
    int32_t channelsToFill (int32_t peer) noexcept;
    void push (int32_t id, const float* const* channels, int32_t numSamples, bool stamped, int64_t samplePosition) noexcept;
    void pull (int32_t id, float* const* dest, int32_t numSamples, int32_t peer, bool stamped, int64_t samplePosition) noexcept;

    std::mutex m_lock;
    std::vector<int32_t> m_liveIds; // ascending
    int32_t m_nextId = 1;
    std::atomic<uint64_t> m_nextGeneration { 1 };
    std::atomic<Connection*> m_slots[maxConnectionIds] = {};
};

} // namespace vorncom::hub

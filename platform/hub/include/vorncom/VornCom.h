#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/** The binary interface between the plug-ins and the hub library
    ("Tovian VornComLib 64bit"), which relays audio between plug-in instances.

    Both sides compile this header: the plug-ins (the client in the framework
    core) and the hub library. Nothing in it depends on JUCE, because every
    plug-in carries its own hidden copy of JUCE and the hub carries none.

    - IVorn is the part of a plug-in processor that the hub is handed. The hub
      reads and writes its data members directly, so their layout is fixed
      (checked below) and so is the order of its virtual operations.
    - IVornManager is the hub object. Its virtual operations are the hub's
      whole interface apart from the two C entry points.
    - VornConnectionInfo is the record the hub returns for one connection.

    Fields that the hub and the plug-in write from different threads are only
    touched through the atomic accessors here, on both sides, without changing
    the layout.
*/

namespace zu::platform
{
class DynamicLibrary;
}

namespace vorncom
{

class IVorn;
class IVornManager;

//==============================================================================
/** Limits shared by both sides. */
constexpr int32_t maxChannels = 12; ///< channels a connection can carry
constexpr int32_t oldManagerMaxChannels = 8; ///< what a hub without the version entry supports
constexpr int32_t maxConnectionIds = 4096; ///< room in every id buffer; the hub writes no more
constexpr int32_t maxNameLength = 128; ///< characters of a name, without the terminator
constexpr int32_t invalidId = -1;

/** The publishers' latency: Pivlo64 reports it, stamps its blocks that far
    ahead of its transport position, and a receiver's pulls give the frames
    published that many samples of processing earlier (the receiver's own
    input, delayed by its own latency of the same length, lines up with them). */
constexpr int32_t publisherLatency = 4096;

/** How many bytes of a UTF-8 name fit into a name field: at most maxNameLength,
    cut before a character that would not fit whole. */
inline int32_t nameLengthToKeep (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    int32_t length = 0;
    while (length <= maxNameLength && text[length] != 0)
        ++length;

    if (length <= maxNameLength)
        return length;

    length = maxNameLength;
    while (length > 0 && (static_cast<unsigned char> (text[length]) & 0xc0) == 0x80)
        --length; // text[length] continues a character that started before the cut
    return length;
}

/** Channel counts a connection accepts: 0 to maxChannels (negative counts are out of range). */
constexpr bool isValidChannelCount (int32_t channels) noexcept
{
    return (uint32_t) channels <= (uint32_t) maxChannels;
}

/** Interface magics: which product an instance is. */
constexpr int32_t publisherMagic = 0x12345678; ///< Pivlo64
constexpr int32_t receiverMagic = 0x48262383; ///< Brixel64

/** File name of the hub library (folder: the common program files + "/Tovian Audio/"). */
constexpr const char* libraryFileName = "Tovian VornComLib 64bit.so";
constexpr const char* companyFolderName = "Tovian Audio";

/** The hub's C entry points. */
constexpr const char* connectEntryName = "VornComManagerConnect2";
constexpr const char* versionEntryName = "VornComManagerVersion";

/** Optional entry (added after the first hubs): the instance tells the hub the
    sample rate it runs at, and the hub reports it in the instance's connection
    record (VornConnectionInfo::sampleRate). A hub without it leaves that field
    as older hubs do, so a client reads the field only from a hub that has this
    entry. */
constexpr const char* sampleRateEntryName = "VornComManagerSampleRate";

/** Optional entry (added after the sample-rate entry): asked whether the hub's
    pulls leave out the channels whose destination pointer is null. A hub that
    answers non-zero writes only the channels a caller gives a pointer for, so a
    receiver that plays fewer channels than its peer carries copies only those;
    a hub without the entry (or answering 0) writes every channel of the record,
    and a caller must give it a pointer for each. */
constexpr const char* partialPullsEntryName = "VornComManagerPartialPulls";

/** Registers the instance; on success the hub has set its hub pointer and unique id. */
using ConnectFunction = void (*) (IVorn* instance, int32_t channels);

/** Its presence means a current hub; the two values are the hub's to fill (the client ignores them). */
using VersionFunction = void (*) (IVorn* instance, int32_t* major, int32_t* minor);

/** The connected instance runs at this sample rate (Hz) from now on; a rate that is not
    positive and finite means unknown. */
using SampleRateFunction = void (*) (IVorn* instance, double sampleRate);

/** Non-zero: the hub's pulls skip null destination channels (partialPullsEntryName). */
using PartialPullsFunction = int32_t (*) (IVorn* instance);

//==============================================================================
/** The part of a plug-in processor that the hub library is handed.

    Products derive from it virtually. The data layout and the order of the
    virtual operations are shared with the hub and must not change.

    Client side (framework core): connect() loads the hub library from the
    common program files folder and registers the instance. It runs on the
    thread that creates the processor. The hub then calls getVornName,
    resetTestState, getInterfaceMagic, getInterfaceVersion, isReceiver and
    onLinkRequest from whatever thread calls into it, never while holding its
    own lock.

    Thread rules for the data: the hub pointer and unique id are written by the
    hub (at connect and drop); the test state, shared gain and name can be
    written on both sides from any thread. Use the accessors, never the fields.
*/
class IVorn
{
public:
    IVorn() = default;
    IVorn (const IVorn&) = delete;
    IVorn& operator= (const IVorn&) = delete;

    //==============================================================================
    // Virtual operations, in the hub's slot order.

    /** Drops a connection the owner did not drop, then frees the hub library. */
    virtual ~IVorn();

    virtual void emptyHook1() {}

    /** Loads the hub library and connects with this channel count (0..12), once:
        does nothing while the unique id is set. A hub without the version entry
        gets 8 channels. Failures are logged and leave the instance unconnected. */
    virtual void connect (int32_t channels);

    /** The instance's display name, used by the hub while the name field is empty.
        The hub asks once, while the instance connects, and keeps a copy. */
    virtual const char* getVornName() { return "Vorn"; }

    virtual void emptyHook2() {}

    /** The connection with this id ended (the hub calls it on the instances that were linked to it). */
    virtual void resetTestState (int32_t /*id*/) {}

    /** Which product this is (publisherMagic or receiverMagic). */
    virtual int32_t getInterfaceMagic() = 0;

    virtual int32_t getInterfaceVersion() = 0;

    /** True for instances that pull audio (Brixel64). */
    virtual bool isReceiver() { return false; }

    /** The hub asks the instance with this id to link to the other id (restoring a saved link). */
    virtual void onLinkRequest (int32_t id, int32_t otherId) = 0;

    //==============================================================================
    // Loading and connecting (client side, framework core). Each takes the
    // instance as a pointer and logs "ERROR: invalid vorn" for a null one.

    /** Loads the hub library into the instance once. */
    static bool loadLibrary (IVorn* instance);

    /** commonProgramFilesFolder() + "/Tovian Audio/" + libraryFileName. */
    static std::string libraryPath();

    /** Calls the connect entry with this channel count (0..12) when loaded and not yet connected. */
    static bool connectManager (IVorn* instance, int32_t channels);

    /** True when the loaded hub has the version entry (it is then called with the two out-values). */
    static bool checkManagerVersion (IVorn* instance, int32_t* major, int32_t* minor);

    /** Tells the hub the sample rate the instance runs at (message thread, after connecting).
        @returns true when the loaded hub has the sample-rate entry, and so reports the
        rates of its connections in their records; false for older hubs (nothing is logged). */
    static bool tellSampleRate (IVorn* instance, double sampleRate);

    /** Asks the loaded hub whether its pulls skip null destination channels
        (partialPullsEntryName; message thread, after connecting).
        @returns false for hubs without the entry (nothing is logged). */
    static bool pullsPartially (IVorn* instance);

    //==============================================================================
    // Data, atomically.

    /** The hub object, or nullptr while not connected. */
    IVornManager* getHub() const noexcept { return __atomic_load_n (&m_hub, __ATOMIC_ACQUIRE); }

    /** This instance's id at the hub, invalidId while not connected. */
    int32_t getUniqueId() const noexcept { return __atomic_load_n (&m_uniqueId, __ATOMIC_ACQUIRE); }

    /** Set by the hub library when it accepts the connection, and cleared by it when the connection is dropped. */
    void setHubConnection (IVornManager* hub, int32_t uniqueId) noexcept
    {
        __atomic_store_n (&m_uniqueId, uniqueId, __ATOMIC_RELEASE);
        __atomic_store_n (&m_hub, hub, __ATOMIC_RELEASE);
    }

    /** Test-signal state: the hub writes 100..105, the first plug-in advances and resets it. */
    int32_t getTestState() const noexcept { return __atomic_load_n (&m_testState, __ATOMIC_RELAXED); }
    void setTestState (int32_t state) noexcept { __atomic_store_n (&m_testState, state, __ATOMIC_RELAXED); }

    /** Replaces the state only when it is still `expected`, so that a value the hub
        wrote meanwhile is not overwritten. */
    bool replaceTestState (int32_t expected, int32_t desired) noexcept
    {
        return __atomic_compare_exchange_n (&m_testState, &expected, desired, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED);
    }

    /** The gain (0..1) shared with the hub: a linked receiver writes it through the hub. */
    float getSharedGain() const noexcept
    {
        float value;
        __atomic_load (&m_sharedGain, &value, __ATOMIC_RELAXED);
        return value;
    }

    void setSharedGain (float gain) noexcept { __atomic_store (&m_sharedGain, &gain, __ATOMIC_RELAXED); }

    /** Copies UTF-8 text into the name field: at most maxNameLength bytes (never half a
        character), always terminated. */
    void setInstanceName (const char* text) noexcept
    {
        const int32_t length = nameLengthToKeep (text);
        int32_t i = 0;
        for (; i < length; ++i)
            __atomic_store_n (&m_name[i], text[i], __ATOMIC_RELAXED);

        for (; i <= maxNameLength; ++i)
            __atomic_store_n (&m_name[i], char (0), __ATOMIC_RELAXED);
    }

    /** Copies the name field into dest (size bytes including the terminator); always terminates dest. */
    void copyInstanceName (char* dest, std::size_t size) const noexcept
    {
        if (dest == nullptr || size == 0)
            return;

        std::size_t i = 0;
        for (; i + 1 < size && i < (std::size_t) maxNameLength; ++i)
        {
            const char c = __atomic_load_n (&m_name[i], __ATOMIC_RELAXED);
            if (c == 0)
                break;
            dest[i] = c;
        }
        dest[i] = 0;
    }

    std::string getInstanceName() const
    {
        char text[maxNameLength + 1];
        copyInstanceName (text, sizeof (text));
        return text;
    }

    /** The hub library this instance loaded (client side only), or nullptr. */
    zu::platform::DynamicLibrary* getLibrary() const noexcept { return m_library; }

private:
    // Layout shared with the hub: offsets from the start of the IVorn part.
    IVornManager* m_hub = nullptr; //  8: set by the hub on connect
    int32_t m_uniqueId = invalidId; // 16
    int32_t m_testState = 0; //        20
    float m_sharedGain = 0.5f; //      24
    zu::platform::DynamicLibrary* m_library = nullptr; // 32: the loaded hub library, owned here
    char m_name[maxNameLength + 1] = {}; // 40: written by the products, read by the hub

    friend struct IVornLayout;
};

//==============================================================================
/** One connection as the hub reports it (152 bytes, filled by getConnectionInfo). */
struct VornConnectionInfo
{
    uint8_t valid = 0; ///< 0: no live connection has that id; ignore the rest
    uint8_t isReceiver = 0;
    uint8_t reserved1[2] = {};
    int32_t magic = -1; ///< the instance's getInterfaceMagic
    int32_t channels = -1; ///< the connection's current channel count
    int32_t sampleRate = 0; ///< Hz as the instance told it (sampleRateEntryName), 0 = not told; hubs without that entry leave this field as they like

    float gain = 0.5f; ///< the instance's shared gain, live
    char name[maxNameLength + 1] = {}; ///< the name field when set, else getVornName at connect
    uint8_t reserved3[3] = {};
};

//==============================================================================
/** The hub object: every operation after connecting goes through it.

    Slot order is binding (the two unused slots are kept as reserved). There is
    no virtual destructor: the hub owns itself and nobody deletes it.

    Threads: push, pull, getConnectionInfo and setConnectionGain may run on audio
    threads; they take no lock that another thread holds for long and never
    allocate. Everything else runs on message threads (any of them: each plug-in
    may have its own). Ids that the hub does not know are ignored (reads give an
    invalid record, zeros or 0).

    Callbacks into instances are made by the thread whose call causes them
    (connect asks the instance about itself; dropConnection tells the linked
    instances; restoreLink asks a receiver to link), never from inside link and
    never with the hub's own lock held. dropConnection waits for calls into the
    dropped instance that are running on other threads; after it returns, the
    hub never calls into that instance again. So an instance must not drop its
    own connection from inside a callback.
*/
class IVornManager
{
public:
    /** Ends the connection: its links go, the instances linked to it hear
        resetTestState(id), and the hub never calls into this instance again. */
    virtual void dropConnection (int32_t id) = 0;

    /** Writes the ids of all connections, ascending, into ids (room for maxConnectionIds); returns the count. */
    virtual int32_t getConnectionIds (int32_t* ids) = 0;

    /** Fills info for the connection with this id (an invalid record when there is none) and returns info. */
    virtual VornConnectionInfo* getConnectionInfo (VornConnectionInfo* info, int32_t id) = 0;

    /** Re-creates a link saved with a plug-in state: savedId and linkedIds are ids from the
        session that saved it, name the instance's name then (it is restored when not empty).
        When the instance and a peer name each other, the receiver of the pair is asked to
        link (onLinkRequest). numConnections is informative. */
    virtual void restoreLink (IVorn* instance, int32_t savedId, const char* name, int32_t numConnections, int32_t numLinked, const int32_t* linkedIds) = 0;

    /** Links two connections both ways; true when they are (or already were) linked. Makes no callback.
        A new link starts both connections' reading of streams afresh (see pullAudio). */
    virtual bool link (int32_t id, int32_t otherId) = 0;

    /** Also starts both connections' reading of streams afresh. */
    virtual void unlink (int32_t id, int32_t otherId) = 0;

    /** Writes the ids linked to id into ids (room for maxConnectionIds); returns the count. */
    virtual int32_t getLinkedIds (int32_t* ids, int32_t id) = 0;

    /** Channels pushed from now on (0..12); the stores are re-made here, not on the audio thread. */
    virtual void setChannelCount (int32_t id, int32_t channels) = 0;

    /** The largest block the instance will push or pull; the stores are sized for it here.
        The instance (re)prepares: its own reading of peers' streams starts afresh with
        nothing from before (see pullAudio), and nobody gets the frames it published before. */
    virtual void setBlockSize (int32_t id, int32_t samplesPerBlock) = 0;

    /** The host transport of that instance has stopped. */
    virtual void transportStopped (int32_t id) = 0;

    virtual void reservedSlot11() = 0;

    /** Appends numSamples frames to the connection's stream: its frames in the
        order it processed them. Reads exactly the connection's channel count of
        channel pointers (a null pointer counts as silence). A plain push right
        after a stamped push of the same length from the same channel pointers
        is that block again and adds nothing. */
    virtual void pushAudio (int32_t id, const float* const* channels, int32_t numSamples) = 0;

    /** Appends numSamples frames as pushAudio does, stamped samplePosition,
        samplePosition + 1, ...: the publisher's transport position plus its
        latency, the position at which a receiver wants them. */
    virtual void pushAudioTimestamped (int32_t id, const float* const* channels, int32_t numSamples, int64_t samplePosition) = 0;

    /** Fills dest with the reader's next frames of peer's stream: those that
        follow the frames of its last pull. A reader pulls once per block it
        processes, so its pulls keep pace with the peer's processing whatever
        the transport does, and they give the frames the peer published
        publisherLatency samples of processing before the reader's block:
        frames of earlier cycles of the host, never of the current one, so the
        order in which the host processes the two, or processing them at once,
        changes nothing. Zeros for frames the peer has not published (or not
        since it prepared).

        Where the reader's pulls start (its first pull from this peer, after a
        link or unlink, after its own setBlockSize, on a new stream of the peer,
        or when its place is lost: a store behind the peer, or ahead of it) the
        hub judges from the clock which of the peer's pushes belong to the
        host's current cycle. After the reader's own setBlockSize it gets zeros
        for what the peer published before that, as its own delay line gives;
        while a pull gets nothing else the hub judges again (a majority of the
        pulls decides). A stamped pull sets the place exactly
        (pullAudioTimestamped), and the place holds from then on.

        Channels filled: exactly the channel count of the last getConnectionInfo record
        that this thread fetched for peer (else the peer's current count), so a caller
        that sizes its buffer from the record is never written past, even when the peer
        changes its channel count in between. Channels the peer does not carry are zeroed.
        A hub that pulls partially (partialPullsEntryName) leaves a channel whose pointer
        is null alone; other hubs need a pointer for every channel. */
    virtual void pullAudio (int32_t id, float* const* dest, int32_t numSamples, int32_t peer) = 0;

    /** As pullAudio, after setting the reader's place from the stamps: when the
        peer's newest frame stamped samplePosition starts a run of numSamples
        frames stamped on one after another, and that run lies publisherLatency
        samples (within one of the peer's blocks) before what the peer has
        published, the reader's place moves to it. A receiver that asks at its
        transport position, once its transport has moved on without a break for
        the latency, gets exactly the frames stamped there, and its plain pulls go on
        from them; otherwise (a stop, a locate, a loop, stamps that do not line
        up) the place stays where it was.

        A plain pull of the same length right after a stamped pull belongs to the
        same block: it gets the frames at the place the reader had before the
        stamped pull (the same frames, unless the stamps moved a place the
        reader had got audio from), and the place does not advance again.
        Channels as pullAudio. */
    virtual void pullAudioTimestamped (int32_t id, float* const* dest, int32_t numSamples, int32_t peer, int64_t samplePosition) = 0;

    virtual void reservedSlot16() = 0;

    /** Sets the shared gain (0..1; other values are limited, non-numbers ignored) of the instance with this id. */
    virtual void setConnectionGain (int32_t id, float gain) = 0;

protected:
    IVornManager() = default;
    ~IVornManager() = default;
    IVornManager (const IVornManager&) = delete;
    IVornManager& operator= (const IVornManager&) = delete;
};

//==============================================================================
#if defined(__GNUC__)
#pragma GCC diagnostic push
// IVorn has virtual functions, so offsetof is "conditionally supported"; the
// Itanium C++ ABI that both sides use fixes these offsets.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

struct IVornLayout
{
    static_assert (sizeof (void*) == 8, "the hub interface is 64-bit only");
    static_assert (sizeof (IVorn) == 176);
    static_assert (offsetof (IVorn, m_hub) == 8);
    static_assert (offsetof (IVorn, m_uniqueId) == 16);
    static_assert (offsetof (IVorn, m_testState) == 20);
    static_assert (offsetof (IVorn, m_sharedGain) == 24);
    static_assert (offsetof (IVorn, m_library) == 32);
    static_assert (offsetof (IVorn, m_name) == 40);
    static_assert (sizeof (IVorn::m_name) == 129);
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

static_assert (sizeof (VornConnectionInfo) == 152);
static_assert (offsetof (VornConnectionInfo, valid) == 0);
static_assert (offsetof (VornConnectionInfo, isReceiver) == 1);
static_assert (offsetof (VornConnectionInfo, magic) == 4);
static_assert (offsetof (VornConnectionInfo, channels) == 8);
static_assert (offsetof (VornConnectionInfo, sampleRate) == 12);
static_assert (offsetof (VornConnectionInfo, gain) == 16);
static_assert (offsetof (VornConnectionInfo, name) == 20);
static_assert (sizeof (VornConnectionInfo::name) == 129);

} // namespace vorncom

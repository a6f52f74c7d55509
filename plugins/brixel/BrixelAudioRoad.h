#pragma once

#include "BrixelCrossfade.h"
#include "BrixelRandom.h"

#include <core/audio/CDelayFilter.h>
#include <core/observers/ZuJuceObserverRmsMeter.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** Everything Brixel does to audio in one block: delays its own input A by the
    reported latency, meters A, fetches B from a source, trims it, switches the
    output between A and B with the 40 ms crossfade, runs the blind test's
    shuffle fade and meters B.

    B comes through BSource (the hub in the plug-in, a fake in tests) already
    4096 samples late, like A: the peer's input 4096 samples of the host's
    processing before this block, whatever the transport does. Every block
    pulls the peer's frames that follow the last block's (the plain pull).
    While the pull mode allows it, the transport moves, and 4096 samples have
    passed since the last break (start, restart, stop, jump) and since
    prepare() or reset(), the block first pulls at its transport position (the
    stamped pull), which ties the place of the pulls to the stamps exactly;
    when that moves the place (the source had judged the host's cycle wrong),
    the block crosses from the old place to the new over its length.
    After prepare() and reset() B is silent for 4096 samples, as A is.

    A B of any channel count is heard: mono B plays on both channels of a
    stereo output at -3 dB each, a stereo or wider B folds its first two
    channels into a mono output at -3 dB each, and a wider B gives a stereo
    output its first two channels.

    The selection (which source should play) comes from the message thread;
    the shuffle fade decides a new assignment at its quietest point on the
    audio thread and posts it as a pending draw, which the audio follows at once
    and which the processor turns into its parameter change on the message
    thread. Until then isBSelected() answers with the draw.

    Threads: construction, prepare() and reset() while no audio runs (reset()
    may come on whatever thread the host stops processing from); process() on
    the audio thread (no allocation, no lock); the setters and questions on any
    thread (atomics).
*/
class BrixelAudioRoad
{
public:
    /** Where B comes from. The audio thread calls beginB() once per block
        (per piece of a long block), then the pulls of that block. */
    class BSource
    {
    public:
        virtual ~BSource() = default;

        /** B in this block: its channel count (0 when no B arrives, never more
            than maxChannels asked for) and who sends it. */
        struct Link
        {
            int channels = 0;
            int peer = -1;
            bool partial = false; ///< the pulls may leave out channels: those whose pointer is null
        };

        virtual Link beginB (int maxChannels) noexcept = 0;

        /** The frames of the peer's stream that follow those of the last
            pull, after tying their place to the frames the peer stamped
            position ... position + numSamples - 1, into channels
            0 .. channels - 1 of dest. A partial source leaves a channel whose
            pointer is null alone; the road passes null pointers to no other source. */
        virtual void pullStampedB (float* const* dest, int numSamples, juce::int64 position) noexcept = 0;

        /** The frames of the peer's stream that follow those of the last pull
            (channels as pullStampedB). Right after pullStampedB with the same
            length: that block again, from its place before the stamps moved it. */
        virtual void pullPlainB (float* const* dest, int numSamples) noexcept = 0;
    };

    /** What the host's transport did in a block. */
    struct Transport
    {
        juce::int64 position = 0; ///< the sample position of the block's first sample
        bool moving = true; ///< the position moves with the audio (false: stopped, or no position at all)
        bool stampedPulls = true; ///< the pull mode allows pulls at the transport's position
    };

    static constexpr int latencySamples = 4096;
    static constexpr int maxOutputChannels = 2;
    static constexpr int maxBChannels = 12;
    static constexpr int shuffleFadeMs = 50;
    static constexpr float meterOffsetDb = 3.0f;

    /** Draws of the blind test come from random (which must outlive the road). */
    explicit BrixelAudioRoad (BrixelRandom& random);

    //==============================================================================
    /** Sizes every buffer for blocks of up to maximumBlockSize samples, sets the
        fade lengths and the delays, then reset(). Message thread, no audio running. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Forgets the audio it holds (the host restarts processing): A's delay
        lines fall silent, B is silent for as long, the meters start afresh and
        the stamped pulls wait for 4096 samples of a moving transport. The
        selection, the trim and the fades' positions stay. No audio running. */
    void reset() noexcept;

    /** Audio thread: turns the input A in buffer into the output. Blocks longer
        than the prepared size are processed in pieces. */
    void process (juce::AudioBuffer<float>& buffer, BSource* source, Transport transport) noexcept;

    //==============================================================================
    /** The selection of the parameter (true: B). Clears a pending draw, which
        the selection replaces. */
    void setBSelected (bool shouldPlayB) noexcept;

    /** What plays (or would play, with B present): a pending draw, else the selection. */
    bool isBSelected() const noexcept;

    /** Sets a new assignment now, as a pending draw (any thread). */
    void postDraw (bool playB) noexcept { m_pendingDraw.store (playB ? drawB : drawA); }

    /** The pending draw: -1 none, 0 A, 1 B. */
    int getPendingDraw() const noexcept { return m_pendingDraw.load(); }

    /** Clears the pending draw when it is still the one given. */
    void clearPendingDraw (int expected) noexcept { m_pendingDraw.compare_exchange_strong (expected, noDraw); }

    /** Linear gain for B; reached over the next block. */
    void setTrimGain (float gain) noexcept { m_trimGain.store (gain); }
    float getTrimGain() const noexcept { return m_trimGain.load(); }

    /** Starts the shuffle fade: down to silence over 50 ms, a new random
        assignment, back up over 50 ms. A request while the fade rises turns it
        down again (one more draw). */
    void startShuffle() noexcept;

    /** Ends a shuffle without drawing: a falling fade turns back up (no jump),
        and the shuffle counts as over at once. */
    void stopShuffle() noexcept;

    /** True from startShuffle() until the fade is back at full level. */
    bool isShuffleActive() const noexcept { return m_shuffleActive.load(); }

    /** True while the A/B crossfade has not reached the side that plays. */
    bool isCrossfading() const noexcept { return m_crossfading.load(); }

    /** True when the last block pulled B at its transport position. */
    bool isOnStampedRoad() const noexcept { return m_onStampedRoad.load(); }

    /** The RMS meters: 0 A channel 0, 1 B channel 0, 2 A channel 1, 3 B channel 1. */
    ZuJuceObserverRmsMeter::Ptr getMeter (int index) const;

    int getCrossfadeLength() const noexcept { return m_crossfade.getLength(); }
    int getShuffleLength() const noexcept { return m_shuffleLength; }
    int getMaximumBlockSize() const noexcept { return m_maxBlockSize; }

private:
    static constexpr int noDraw = -1;
    static constexpr int drawA = 0;
    static constexpr int drawB = 1;

    void processPiece (float* const* channels, int numChannels, int numSamples, BSource* source, Transport transport) noexcept;
    int fetchB (BSource* source, int numChannels, int numSamples, Transport transport) noexcept;
    void adaptB (int arrived, juce::AudioBuffer<float>& destination, int numChannels, int numSamples) noexcept;
    void pullB (BSource& source, juce::AudioBuffer<float>& destination, int arrived, bool partial, int numChannels, int numSamples, const juce::int64* position) noexcept;
    void applyShuffle (float* const* channels, int numChannels, int numSamples) noexcept;

    BrixelRandom& m_random;

    // Audio thread, sized by prepare().
    std::array<CDelayFilter<float>, maxOutputChannels> m_aDelay;
    juce::AudioBuffer<float> m_bRaw; // as pulled, where B needs adapting to the output
    juce::AudioBuffer<float> m_bPlaying; // B as it plays, adapted to the output and trimmed
    juce::AudioBuffer<float> m_bBefore; // the plain pull of a stamped block: B at the place before the stamps
    BrixelCrossfade m_crossfade;
    int m_maxBlockSize = 0;
    int m_bSilentFor = 0; // samples of B still silent after prepare() or reset(), as A's delay lines are
    int m_shuffleLength = 1;
    int m_shufflePosition = 1; // full level at m_shuffleLength
    int m_shuffleDirection = 0; // -1 falling, +1 rising, 0 at rest
    float m_currentTrim = 1.0f;

    // The transport as the stamped pulls follow it (audio thread; reset() starts it afresh).
    bool m_restarted = true; // no block since reset(): the next moving block is a break
    bool m_wasMoving = false;
    juce::int64 m_nextPosition = 0; // where a moving block would go on without a break
    juce::int64 m_stampedFrom = 0; // the stamps are the peer's of 4096 samples ago from this position on

    // Shared.
    std::array<ZuJuceObserverRmsMeter::Ptr, 4> m_meters;
    std::atomic<bool> m_bSelected { false };
    std::atomic<int> m_pendingDraw { noDraw };
    std::atomic<float> m_trimGain { 1.0f };
    std::atomic<bool> m_shuffleRequested { false };
    std::atomic<bool> m_shuffleStopRequested { false };
    std::atomic<bool> m_shuffleActive { false };
    std::atomic<bool> m_crossfading { false };
    std::atomic<bool> m_onStampedRoad { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelAudioRoad)
};

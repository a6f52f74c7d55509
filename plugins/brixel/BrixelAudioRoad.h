#pragma once

#include "BrixelCrossfade.h"
#include "BrixelRandom.h"

#include <core/CDelayFilter.h>
#include <gui/ZuJuceObserverRmsMeter.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** Everything Brixel does to audio in one block: delays its own input A by the
    reported latency, meters A, fetches B from a source, trims it, switches the
    output between A and B with the 40 ms crossfade, runs the blind test's
    shuffle fade and meters B.

    B comes through BSource (the hub in the plug-in, a fake in tests). A B of
    any channel count is heard: mono B plays on both channels of a stereo
    output at -3 dB each, a stereo or wider B folds its first two channels into
    a mono output at -3 dB each, and a wider B gives a stereo output its first
    two channels.

    The selection (which source should play) comes from the message thread;
    the shuffle fade decides a new assignment at its quietest point on the
    audio thread and posts it as a pending draw, which the audio follows at once
    and which the processor turns into its parameter change on the message
    thread. Until then isBSelected() answers with the draw.

    Threads: construction and prepare() on the message thread while no audio
    runs; process() on the audio thread (no allocation, no lock); the setters
    and questions on any thread (atomics).
*/
class BrixelAudioRoad
{
public:
    /** Where B comes from. */
    class BSource
    {
    public:
        virtual ~BSource() = default;

        /** Audio thread: fills channels 0 .. (result - 1) of dest with
            numSamples samples of B for the block that starts at the transport
            position; writes nothing past maxChannels channels.
            @returns the channels written, 0 when no B arrived. */
        virtual int pullB (float* const* dest, int maxChannels, int numSamples, juce::int64 position) noexcept = 0;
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
        fade lengths and the delay. Message thread, no audio running. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Audio thread: turns the input A in buffer into the output. Blocks longer
        than the prepared size are processed in pieces. */
    void process (juce::AudioBuffer<float>& buffer, BSource* source, juce::int64 position) noexcept;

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

    /** The RMS meters: 0 A channel 0, 1 B channel 0, 2 A channel 1, 3 B channel 1. */
    ZuJuceObserverRmsMeter::Ptr getMeter (int index) const;

    int getCrossfadeLength() const noexcept { return m_crossfade.getLength(); }
    int getShuffleLength() const noexcept { return m_shuffleLength; }
    int getMaximumBlockSize() const noexcept { return m_maxBlockSize; }

private:
    static constexpr int noDraw = -1;
    static constexpr int drawA = 0;
    static constexpr int drawB = 1;

    void processPiece (float* const* channels, int numChannels, int numSamples, BSource* source, juce::int64 position) noexcept;
    int fetchB (BSource* source, int numChannels, int numSamples, juce::int64 position) noexcept;
    void applyShuffle (float* const* channels, int numChannels, int numSamples) noexcept;

    BrixelRandom& m_random;

    // Audio thread, sized by prepare().
    std::array<CDelayFilter<float>, maxOutputChannels> m_aDelay;
    juce::AudioBuffer<float> m_bRaw;
    juce::AudioBuffer<float> m_bAdapted;
    BrixelCrossfade m_crossfade;
    int m_maxBlockSize = 0;
    int m_shuffleLength = 1;
    int m_shufflePosition = 1; // full level at m_shuffleLength
    int m_shuffleDirection = 0; // -1 falling, +1 rising, 0 at rest
    float m_currentTrim = 1.0f;

    // Shared.
    std::array<ZuJuceObserverRmsMeter::Ptr, 4> m_meters;
    std::atomic<bool> m_bSelected { false };
    std::atomic<int> m_pendingDraw { noDraw };
    std::atomic<float> m_trimGain { 1.0f };
    std::atomic<bool> m_shuffleRequested { false };
    std::atomic<bool> m_shuffleStopRequested { false };
    std::atomic<bool> m_shuffleActive { false };
    std::atomic<bool> m_crossfading { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelAudioRoad)
};

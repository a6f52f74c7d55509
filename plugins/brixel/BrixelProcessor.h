#pragma once

#include "BrixelAudioRoad.h"
#include "BrixelParameters.h"
#include "BrixelRandom.h"

#include <core/processor/ZuJuceProcessorBase.h>
#include <core/hub/ZuJuceVornUser.h>

#include <atomic>

/** Brixel64's processor: an insert that compares its own input A with the
    audio B that a linked Pivlo64 instance publishes through the hub, with a
    40 ms crossfade between them, a trim on B and a blind test.

    The audio road (BrixelAudioRoad) does the signal work; this class holds the
    parameters, the link to the Pivlo64 instance, the blind test's votes and
    the state. It connects to the hub with 2 channels as a receiver, lists the
    Pivlo64 connections every timer tick and links itself to the first one
    while unlinked.

    PivloGain and the linked Pivlo64's shared gain are one value: a change
    here goes to the peer at once, a change on the peer's side (its "Audio
    Gain", moved by its host or restored with its state) becomes PivloGain and
    B's trim at the next tick. A gain taken from the peer is no undo step here
    (an undo here must not move the peer's gain behind its user's back) and
    is not sent back.

    B is the linked Pivlo64's input 4096 samples of processing late, like A,
    whatever the transport does; pulled at the transport's position too while
    the transport plays (when the pull mode allows), which ties it to the
    stamps exactly (see BrixelAudioRoad). A Pivlo64
    that runs at another sample rate than this instance (both told to a hub
    that reports rates) gives a silent B from the first block, and the timer
    logs one "WARNING: " naming both rates. Every prepare and reset() empties
    the road: nothing from before a restart comes out.

    Threads:
    - construction, destruction, state, the timer and every parameter change
      that the editor or a command makes run on the message thread;
    - every link change (the timer's, the editor's, the hub's request and the
      end of the peer's connection) happens under the hub lock; the parameter
      changes that follow from the hub's callbacks run on the message thread
      (at once when the hub calls from it, else at the next tick), never under
      the hub lock: lock order state lock, undo lock, hub lock;
    - processAudio runs on the audio thread and never waits: it reads the link
      and the selection from atomics (never the hub lock), pulls B from the hub
      (both of the road's pulls, BrixelAudioRoad),
      and hands its one decision (the blind test's new assignment) back through
      the road as a pending draw that the timer turns into a parameter change;
    - host automation of the normal parameters may arrive on the audio thread:
      their change handling only stores atomics.
*/
class BrixelProcessor : public ZuJuceProcessorBase,
                        public ZuJuceVornUser,
                        private BrixelAudioRoad::BSource
{
public:
    BrixelProcessor();
    ~BrixelProcessor() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Tovian Brixel"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    /** The host stops processing: the road forgets the audio it holds. */
    void reset() override;

    // No editor yet.
    /** A new BrixelEditor (the base's createEditor marks every value for it and starts its timer). */
    juce::AudioProcessorEditor* createProductEditor() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getParameterName (int id) override;
    juce::String getParameterName (int id, int maximumStringLength) override { return getParameterName (id).substring (0, maximumStringLength); }
    const juce::String getParameterText (int id) override;
    juce::String getParameterText (int id, int maximumStringLength) override { return getParameterText (id).substring (0, maximumStringLength); }
    juce::String getParameterTextForValue (int id, float value) override;
    int getParameterNumSteps (int id) override;
    bool isParameterAutomatable (int id) const override;
    bool isMetaParameter (int id) const override;

    //==============================================================================
    // ZuJuceProcessorBase
    void createObservers() override;
    void releaseObservers() override;
    juce::String getParamIdString (int id) override;
    int getParamIndexFromIdString (const juce::String& idString) override;
    float getParamRangeStart (int) override { return 0.0f; }
    float getParamRangeEnd (int) override { return 1.0f; }
    float getParamRangeInterval (int) override { return 0.0f; }
    bool isExcludedFromPresets (int id) override;
    bool isShownInHints (int id) override;
    bool isUndoable (int id) override;
    bool isSwappedByAB (int) override { return true; }
    bool isHostAutomatable (int id) override;
    void onParameterChanged (int id) override;
    void writeExtraState (juce::XmlElement& xml) override;
    void readExtraState (const juce::XmlElement& xml) override;
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void prepareAudio (double sampleRate, int maximumBlockSize) override;
    bool timerPreHook() override;
    void onTimer() override;

    //==============================================================================
    // vorncom::IVorn: the hub calls these from any thread.
    const char* getVornName() override { return "Brixel"; }
    void resetTestState (int32_t id) override;
    int32_t getInterfaceMagic() override { return vorncom::receiverMagic; }
    int32_t getInterfaceVersion() override { return 2; }
    bool isReceiver() override { return true; }
    void onLinkRequest (int32_t id, int32_t peerId) override;

    //==============================================================================
    /** Links to the connection with this hub id, after unlinking the current
        peer; -1 only unlinks. On success PivloGain takes the peer's gain
        (no undo step).
        Message thread, without holding the hub lock (it takes it itself, and
        changes the parameter after releasing it). */
    void linkToConnection (int newId);

    /** The editor's connection selector: links to entry index of the
        connection list (0, "Not Connected", only unlinks). Message thread,
        without holding the hub lock. */
    void selectConnection (int index);

    //==============================================================================
    // What the editor reads and sets (message thread unless said otherwise).

    /** The display name of source A ("A_SELECT_NAME"); empty means "Self". */
    juce::String getAName() const { return m_aName; }
    void setAName (const juce::String& name) { m_aName = name; }

    /** Set when a restored state brought a name; the editor clears it once shown. */
    bool hasANameChanged() const noexcept { return m_aNameChanged; }
    void clearANameChanged() noexcept { m_aNameChanged = false; }

    /** Set from the maker's "ISVENUEVERSION" setting at construction. */
    bool isVenueVersion() const noexcept { return m_isVenueVersion; }

    /** The blind test's votes (any thread). */
    int getTotalVotes() const noexcept { return m_totalVotes.load(); }
    int getVotesA() const noexcept { return m_votesA.load(); }
    int getVotesB() const noexcept { return m_votesB.load(); }

    /** Which screen the editor shows: the test's state, kept here so that a
        reopened editor comes back to it (the normal screen would give the
        blind test away). Follows the releases of Test, Resume and Reveal and
        EndTest's return to 0 (any thread). */
    enum class Screen
    {
        normal,
        test,
        reveal
    };
    Screen getScreen() const noexcept { return m_screen.load(); }

    /** The hub id of the linked Pivlo64 instance, -1 while unlinked (any thread). */
    int getLinkedId() const noexcept { return m_linkedId.load(); }

    /** True while the blind test's shuffle fade runs (any thread). */
    bool isShuffleActive() const noexcept { return m_road.isShuffleActive(); }

    /** True when B is the source that plays (or would, with B present); follows
        a new assignment of the blind test before the parameter shows it. */
    bool isBSelected() const noexcept { return m_road.isBSelected(); }

    /** The trim on B as a linear gain: from PivloGain at the timer tick after
        a change made here, at once when PivloGain takes the peer's gain. */
    float getTrimGain() const noexcept { return m_road.getTrimGain(); }

    /** Whether B is pulled time-stamped: by the UseTimestampedVornAudioOverride
        choice, or by the host when it says Detect. */
    bool usesTimestampedPull() const noexcept;

    /** The RMS meters: 0 A channel 0, 1 B channel 0, 2 A channel 1, 3 B channel 1. */
    ZuJuceObserverRmsMeter::Ptr getMeter (int index) const { return m_road.getMeter (index); }

    /** Gives the blind test a known sequence of draws (tests). */
    void setBlindTestSeed (std::uint64_t seed) noexcept { m_random.setSeed (seed); }

    /** The host rule for the automatic choice of the time-stamped pull. */
    static bool hostWantsTimestampedPull (int hostType) noexcept;

    /** The linear trim of a PivloGain value: -10 dB at 0, unity at 0.5, +10 dB at 1. */
    static float trimGainForValue (float value) noexcept;

    const BrixelAudioRoad& getAudioRoad() const noexcept { return m_road; }

private:
    static constexpr int noLinkRequest = -2;

    //==============================================================================
    // BrixelAudioRoad::BSource (audio thread)
    Link beginB (int maxChannels) noexcept override;
    void pullStampedB (float* const* dest, int numSamples, juce::int64 position) noexcept override;
    void pullPlainB (float* const* dest, int numSamples) noexcept override;
    void clearPulled (float* const* dest, int numSamples) const noexcept;

    /** Logs one warning while the linked peer runs at another sample rate than this instance (message thread). */
    void checkSampleRates();

    void refreshLink();

    /** The linked peer's gain as the hub reports it (0..1); false while
        unlinked or without a valid record. Under the hub lock. */
    bool readPeerGain (float& gain);

    /** Takes a gain changed on the peer's side into PivloGain (message thread). */
    void followPeerGain();

    /** PivloGain and B's trim become a gain that came from the peer, without
        an undo step and without sending it back (message thread, without the hub lock). */
    void takePeerGain (float gain);

    void handleLinkRequest();
    void handlePeerEnded();

    juce::String getValueText (int id, float value);
    int getTimecodeTypeForText();
    void selectSource (bool playB);
    void drawAssignment();
    void applyPendingDraw();

    //==============================================================================
    BrixelRandom m_random;
    BrixelAudioRoad m_road { m_random };

    std::atomic<int> m_linkedId { -1 };
    bool m_takingPeerGain = false; // PivloGain takes the peer's gain (under the undo lock)
    std::atomic<int> m_requestedLink { noLinkRequest };
    std::atomic<bool> m_peerEnded { false };
    std::atomic<int> m_pullMode { 0 };
    bool m_timestampAuto = true;

    // Sample rates: this instance's (Hz, rounded; 0 before prepare), and
    // whether the hub reports its connections' rates (a hub with the sample-rate entry).
    std::atomic<int> m_sampleRate { 0 };
    std::atomic<bool> m_hubReportsRates { false };
    std::atomic<bool> m_hubPullsPartially { false }; // a hub whose pulls skip null channels
    juce::String m_rateWarning; // the mismatch last warned about; empty while there is none

    // The block's B as beginB() found it (audio thread only).
    int m_pullPeer = -1;
    int m_pullChannels = 0;
    bool m_pullSilent = false; // the peer runs at another rate: B is silence

    std::atomic<int> m_totalVotes { 0 };
    std::atomic<int> m_votesA { 0 };
    std::atomic<int> m_votesB { 0 };
    std::atomic<Screen> m_screen { Screen::normal };

    juce::String m_aName;
    bool m_aNameChanged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelProcessor)
};

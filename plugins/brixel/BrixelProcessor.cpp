#include "BrixelProcessor.h"
#include "BrixelEditor.h"
#include "BrixelProductInfo.h"

#include <core/layouts/ChannelLayout.h>
#include <core/system/ZuHost.h>
#include <core/system/ZuRegistry.h>
#include <core/layouts/ZuRoutingLayouts.h>
#include <core/text/ZuTimecode.h>

#include <cmath>

namespace
{
/** The choice index of a value (index / 1000), 0 for a value that is not a number. */
int choiceIndexOf (float value) noexcept
{
    return std::isfinite (value) ? zuChoiceIndex (value) : 0;
}

juce::String onOff (float value)
{
    // A value that is not a number is not 0 either.
    return value != 0.0f ? "On" : "Off";
}

bool isBetween (int id, int first, int last) noexcept { return id >= first && id <= last; }

/** A pulse of a momentary button ends: back to 0 after being pressed. */
bool isRelease (const ZuJuceParamValue& record) noexcept
{
    return record.value == 0.0f && record.previous > 0.0f;
}

int cachedHostType()
{
    static const int type = getHostType();
    return type;
}

bool cachedIsHostProTools()
{
    static const bool proTools = isHostProTools();
    return proTools;
}
} // namespace

//==============================================================================
BrixelProcessor::BrixelProcessor()
    : ZuJuceProcessorBase (getBrixelProductInfo())
{
    m_usePresetFiles = false;
    m_numNormalParameters = brixelNumNormalParameters;
    m_numPersistentParameters = brixelNumPersistentParameters;
    m_numTransientParameters = brixelNumTransientParameters;

    for (auto& p : brixelNormalParameters)
        initParameter (p.name, p.id, p.defaultValue);
    for (auto& p : brixelPersistentParameters)
        initPersistentParameter (p.idString, p.id, p.defaultValue);
    for (auto& p : brixelTransientParameters)
        initTransientParameter (p.idString, p.id, p.defaultValue);

    m_isVenueVersion = readCompanySettingString ("ISVENUEVERSION") == "1";

    // Hosts read the latency before they activate a plug-in; a change told
    // later only reaches them from the wrapper's own thread.
    setLatencySamples (BrixelAudioRoad::latencySamples);

    createObservers();

    finishProductConstruction();
}

BrixelProcessor::~BrixelProcessor()
{
    stopTimer();
    releaseObservers();
}

//==============================================================================
bool BrixelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    auto channelsOf = [] (const juce::Array<juce::AudioChannelSet>& buses) {
        return buses.isEmpty() ? 0 : ChannelLayout::fromAudioChannelSet (buses.getReference (0)).layoutSize();
    };

    const bool hasInputBus = ! layouts.inputBuses.isEmpty();
    const int ins = channelsOf (layouts.inputBuses);
    const int outs = channelsOf (layouts.outputBuses);

    // Mono or stereo, the same in and out; no audio at all only without an input bus.
    if (ins != outs)
        return false;
    return hasInputBus ? (ins == 1 || ins == 2) : true;
}

//==============================================================================
// Parameter texts and per-id answers

const juce::String BrixelProcessor::getParameterName (int id)
{
    auto* p = findBrixelParameter (id);
    return p != nullptr ? p->name : "";
}

const juce::String BrixelProcessor::getParameterText (int id)
{
    return getValueText (id, getParameterRecord (id).value);
}

juce::String BrixelProcessor::getParameterTextForValue (int id, float value)
{
    return getValueText (id, value);
}

int BrixelProcessor::getTimecodeTypeForText()
{
    // As getTimecodeFrameRateType(), but a text never repairs the parameter.
    const int type = choiceIndexOf (getParameterRecord (BrixelParam::timecodeFramerate).value);
    if (type < zuNumTimecodeTypes)
        return type;

    const int fallback = choiceIndexOf (getParameterRecord (BrixelParam::timecodeFramerateDefault).value);
    return fallback < zuNumTimecodeTypes ? fallback : 6;
}

juce::String BrixelProcessor::getValueText (int id, float value)
{
    switch (id)
    {
        case BrixelParam::routing:
            return routingLayoutName (resolveRoutingIndex (choiceIndexOf (value), -1));
        case BrixelParam::timecodeFramerate:
        {
            const int type = choiceIndexOf (value);
            return getTimecodeFrameRateName (type < zuNumTimecodeTypes ? type : getTimecodeTypeForText());
        }
        case BrixelParam::timecodeFramerateDefault:
            return getTimecodeFrameRateName (getTimecodeTypeForText());
        case BrixelParam::paramMapVersion:
            return juce::String (getParamMapVersion());
        case BrixelParam::persistentParamMapVersion:
            return juce::String (getPersistentParamMapVersion());
        case BrixelParam::routingDefault:
        case BrixelParam::routingDefault71:
        case BrixelParam::routingDefault712:
        case BrixelParam::routingDefault714:
            return routingLayoutName (choiceIndexOf (value));
        case BrixelParam::timecodeSupport:
        {
            const int index = choiceIndexOf (value);
            return juce::isPositiveAndBelow (index, TIMECODE_SUPPORT_CHOICES.size()) ? TIMECODE_SUPPORT_CHOICES[index] : juce::String();
        }
        case BrixelParam::pivloGain:
        {
            auto text = juce::String ((value - 0.5f) * 2.0f * 10.0f, 1);
            if (text == "-0.0")
                text = "0.0";
            return text + "dB";
        }
        case BrixelParam::toggleAB:
        case BrixelParam::exportSupport:
        case BrixelParam::automationOverride:
        case BrixelParam::showBaseMenu:
        case BrixelParam::undo:
        case BrixelParam::redo:
        case BrixelParam::ab:
        case BrixelParam::aToB:
        case BrixelParam::showProfiling:
        case BrixelParam::resetToPreset:
        case BrixelParam::toggleXY:
        case BrixelParam::test:
        case BrixelParam::choose:
        case BrixelParam::endTest:
        case BrixelParam::reveal:
        case BrixelParam::resume:
            return onOff (value);
        default:
            return juce::String (value, 2);
    }
}

int BrixelProcessor::getParameterNumSteps (int) { return 0x7fffffff; }

bool BrixelProcessor::isParameterAutomatable (int id) const
{
    if (id == ZJ_NO_PARAM_ID)
        return cachedIsHostProTools();
    return ! isBetween (id, 0, 2);
}

bool BrixelProcessor::isMetaParameter (int id) const
{
    // ToggleXY changes ToggleAB.
    return isBetween (id, 0, 2) || id == BrixelParam::toggleXY;
}

juce::String BrixelProcessor::getParamIdString (int id)
{
    auto* p = findBrixelParameter (id);
    return p != nullptr ? p->idString : "";
}

int BrixelProcessor::getParamIndexFromIdString (const juce::String& idString)
{
    // Commands are never saved, so never looked up.
    for (auto& p : brixelNormalParameters)
        if (idString == p.idString)
            return p.id;
    for (auto& p : brixelPersistentParameters)
        if (idString == p.idString)
            return p.id;
    return -1;
}

bool BrixelProcessor::isExcludedFromPresets (int id) { return isBetween (id, 0, 2); }

bool BrixelProcessor::isShownInHints (int id)
{
    return ! (isBetween (id, 0, 2) || isBetween (id, 9000, 9007));
}

bool BrixelProcessor::isUndoable (int id)
{
    return ! (isBetween (id, 0, 2) || isBetween (id, 9000, 9008) || isBetween (id, 9100, 9108));
}

bool BrixelProcessor::isHostAutomatable (int id) { return ! isBetween (id, 0, 2); }

//==============================================================================
// Observers, preparation, trim

void BrixelProcessor::createObservers()
{
    m_linkedId = -1;
    m_road.setTrimGain (trimGainForValue (getParameterRecord (BrixelParam::pivloGain).value));
    m_road.stopShuffle();
    m_totalVotes = 0;
    m_votesA = 0;
    m_votesB = 0;
    m_aName.clear();
    m_aNameChanged = false;
    m_timestampAuto = hostWantsTimestampedPull (cachedHostType());

    connect (2);
}

void BrixelProcessor::releaseObservers()
{
    // Never under the hub lock: dropping waits for the hub's calls into this
    // instance, which take that lock.
    if (auto* hub = getHub())
        hub->dropConnection (getUniqueId());
}

bool BrixelProcessor::hostWantsTimestampedPull (int hostType) noexcept
{
    // Older Live versions, Premiere and the Steinberg hosts deliver positions
    // that do not line up between tracks: they get the plain pull.
    const bool plain = isBetween (hostType, 1, 5) || hostType == 7 || hostType == 9 || hostType == 18 || isBetween (hostType, 25, 40);
    return ! plain;
}

float BrixelProcessor::trimGainForValue (float value) noexcept
{
    const float db = (value - 0.5f) * 2.0f * 10.0f;
    if (! std::isfinite (db))
        return 1.0f;
    if (db > 200.0f)
        return 1.0e10f;
    return (float) std::exp (std::log (10.0) / 20.0 * (double) db);
}

bool BrixelProcessor::usesTimestampedPull() const noexcept
{
    const int mode = m_pullMode.load();
    return mode == 0 ? m_timestampAuto : mode != 1;
}

void BrixelProcessor::prepareAudio (double sampleRate, int maximumBlockSize)
{
    m_sampleRate = std::isfinite (sampleRate) && sampleRate > 0.0 && sampleRate < 1.0e9 ? (int) std::lround (sampleRate) : 0;

    if (auto* hub = getHub())
    {
        hub->setChannelCount (getUniqueId(), getTotalNumOutputChannels());
        // Also starts this instance's plain pulls afresh, with the newest frames.
        hub->setBlockSize (getUniqueId(), maximumBlockSize);
        m_hubReportsRates = tellSampleRate (this, sampleRate);
        m_hubPullsPartially = pullsPartially (this);
    }

    if (getLatencySamples() != BrixelAudioRoad::latencySamples)
        setLatencySamples (BrixelAudioRoad::latencySamples);

    // Also empties the road: nothing from before a restart comes out of it.
    m_road.prepare (sampleRate, maximumBlockSize);
}

void BrixelProcessor::reset()
{
    m_road.reset();
}

bool BrixelProcessor::timerPreHook()
{
    m_road.setTrimGain (trimGainForValue (getParameterRecord (BrixelParam::pivloGain).value));
    return true;
}

//==============================================================================
// Audio

void BrixelProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    m_road.process (buffer, this, { getTimeInSamples(), isPositionMoving(), usesTimestampedPull() });
}

BrixelAudioRoad::BSource::Link BrixelProcessor::beginB (int maxChannels) noexcept
{
    m_pullPeer = -1;
    m_pullChannels = 0;
    m_pullSilent = false;

    // The link is read without the hub lock, so the audio thread never waits
    // for a link change on the message thread; the hub ignores a peer that has
    // just gone.
    auto* hub = getHub();
    const int peer = m_linkedId.load();
    if (hub == nullptr || peer < 0)
        return {};

    // The hub fills exactly the record's channel count (the record this thread
    // fetched last), so B fits whatever the peer changes meanwhile.
    vorncom::VornConnectionInfo info;
    if (hub->getConnectionInfo (&info, peer) == nullptr || info.valid == 0 || info.channels <= 0 || info.channels > maxChannels)
        return { 0, peer };

    // A peer at another sample rate: its stamps and its frames mean other
    // times, so B is silence from the first block (the timer warns once).
    const int ownRate = m_sampleRate.load();
    m_pullSilent = m_hubReportsRates.load() && info.sampleRate > 0 && ownRate > 0 && info.sampleRate != ownRate;
    m_pullPeer = peer;
    m_pullChannels = info.channels;
    return { info.channels, peer, m_hubPullsPartially.load() };
}

void BrixelProcessor::pullStampedB (float* const* dest, int numSamples, juce::int64 position) noexcept
{
    auto* hub = getHub();
    if (hub != nullptr && m_pullPeer >= 0 && ! m_pullSilent)
        hub->pullAudioTimestamped (getUniqueId(), dest, numSamples, m_pullPeer, position);
    else
        clearPulled (dest, numSamples);
}

void BrixelProcessor::pullPlainB (float* const* dest, int numSamples) noexcept
{
    // Pulled even when silent, so that the reading keeps pace with the peer.
    auto* hub = getHub();
    if (hub != nullptr && m_pullPeer >= 0)
        hub->pullAudio (getUniqueId(), dest, numSamples, m_pullPeer);

    if (hub == nullptr || m_pullPeer < 0 || m_pullSilent)
        clearPulled (dest, numSamples);
}

void BrixelProcessor::clearPulled (float* const* dest, int numSamples) const noexcept
{
    for (int c = 0; c < m_pullChannels; ++c)
        if (dest[c] != nullptr)
            juce::FloatVectorOperations::clear (dest[c], numSamples);
}

void BrixelProcessor::checkSampleRates()
{
    juce::String mismatch, message;
    const int peer = m_linkedId.load();
    const int ownRate = m_sampleRate.load();
    auto* hub = getHub();

    if (hub != nullptr && peer >= 0 && ownRate > 0 && m_hubReportsRates.load())
    {
        vorncom::VornConnectionInfo info;
        if (hub->getConnectionInfo (&info, peer) != nullptr && info.valid != 0 && info.sampleRate > 0 && info.sampleRate != ownRate)
        {
            mismatch = juce::String (peer) + ":" + juce::String (info.sampleRate) + ":" + juce::String (ownRate);
            message = "WARNING: Brixel64 runs at " + juce::String (ownRate) + " Hz, its linked Pivlo64 \"" + juce::String::fromUTF8 (info.name)
                      + "\" at " + juce::String (info.sampleRate) + " Hz: B stays silent until both run at the same sample rate";
        }
    }

    // Once per mismatch: again only after it has ended, or for another peer or rate.
    if (mismatch.isNotEmpty() && mismatch != m_rateWarning)
        juce::Logger::writeToLog (message);
    m_rateWarning = mismatch;
}

//==============================================================================
// The link

void BrixelProcessor::linkToConnection (int newId)
{
    float peerGain = 0.0f;
    bool linked = false;

    {
        const juce::ScopedLock sl (m_hubLock);
        auto* hub = getHub();
        const int current = m_linkedId.load();

        if (newId != current && current != -1)
        {
            if (hub != nullptr)
                hub->unlink (getUniqueId(), current);
            m_linkedId = -1;
        }

        if (newId < 0 || newId == current || hub == nullptr)
            return;

        if (! hub->link (getUniqueId(), newId))
            return; // the next tick tries the first Pivlo again

        m_linkedId = newId;
        linked = readPeerGain (peerGain);
    }

    // Outside the hub lock: a parameter change takes the undo lock, and the
    // undo lock is always taken before the hub lock (see onParameterChanged).
    if (linked)
        takePeerGain (peerGain);
}

bool BrixelProcessor::readPeerGain (float& gain)
{
    auto* hub = getHub();
    const int peer = m_linkedId.load();
    if (hub == nullptr || peer < 0)
        return false;

    vorncom::VornConnectionInfo info;
    if (hub->getConnectionInfo (&info, peer) == nullptr || info.valid == 0 || ! std::isfinite (info.gain))
        return false;

    // As PivloGain would store it, so that equal means equal.
    gain = juce::jlimit (0.0f, 1.0f, info.gain);
    return true;
}

void BrixelProcessor::followPeerGain()
{
    float peerGain = 0.0f;
    {
        const juce::ScopedLock sl (m_hubLock);
        if (! readPeerGain (peerGain))
            return;
    }

    // PivloGain holds the peer's gain once taken from it or sent to it: only a
    // change made on the peer's side differs.
    if (peerGain != getParameterRecord (BrixelParam::pivloGain).value)
        takePeerGain (peerGain);
}

void BrixelProcessor::takePeerGain (float gain)
{
    {
        // Not an undo step here: the change was made on the peer's side, and
        // an undo in this instance would move the peer's gain behind its back.
        // Forced: the exact value, however close to the current one.
        const ScopedUnrecordedChanges unrecorded (*this);
        const juce::ScopedValueSetter<bool> taking (m_takingPeerGain, true);
        setParam (BrixelParam::pivloGain, gain, true);
    }

    // B plays the peer's trim from the next block, not one tick later.
    m_road.setTrimGain (trimGainForValue (getParameterRecord (BrixelParam::pivloGain).value));
}

void BrixelProcessor::selectConnection (int index)
{
    int id = -1;
    {
        const juce::ScopedLock sl (m_hubLock);
        if (! juce::isPositiveAndBelow (index, m_connectionIds.size()))
            return;
        id = m_connectionIds[index];
    }

    linkToConnection (id);
}

void BrixelProcessor::refreshLink()
{
    refreshConnectionList (vorncom::publisherMagic);

    int first = -1;
    {
        const juce::ScopedLock sl (m_hubLock);
        if (m_linkedId.load() != -1 || m_connectionIds.size() < 2)
            return;
        first = m_connectionIds[1];
    }

    linkToConnection (first);
}

void BrixelProcessor::onLinkRequest (int32_t id, int32_t peerId)
{
    if (id != getUniqueId() || peerId < 0)
        return;

    // Linking sets PivloGain, which only the message thread may do: a request
    // from another thread waits for the next tick.
    m_requestedLink = peerId;
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleLinkRequest();
}

void BrixelProcessor::handleLinkRequest()
{
    const int peer = m_requestedLink.exchange (noLinkRequest);
    if (peer != noLinkRequest)
        linkToConnection (peer);
}

void BrixelProcessor::resetTestState (int32_t id)
{
    {
        const juce::ScopedLock sl (m_hubLock);
        if (id < 0 || id != m_linkedId.load())
            return;
        m_linkedId = -1;
    }

    m_peerEnded = true;
    if (juce::MessageManager::existsAndIsCurrentThread())
        handlePeerEnded();
}

void BrixelProcessor::handlePeerEnded()
{
    if (! m_peerEnded.exchange (false))
        return;

    // Back to A, votes cleared; the pulse of EndTest also brings the editor back to its normal screen.
    selectSource (false);
    setParam (BrixelParam::endTest, 1.0f);
    setParam (BrixelParam::endTest, 0.0f);
}

//==============================================================================
juce::AudioProcessorEditor* BrixelProcessor::createProductEditor()
{
    return new BrixelEditor (*this);
}

//==============================================================================
// Parameter changes, the blind test

void BrixelProcessor::selectSource (bool playB)
{
    // The road first, so that the audio never sees the old selection once the
    // pending draw is gone.
    m_road.setBSelected (playB);
    setParam (BrixelParam::toggleAB, playB ? 1.0f : 0.0f);
}

void BrixelProcessor::drawAssignment()
{
    m_road.postDraw (m_random.nextBool());
}

void BrixelProcessor::applyPendingDraw()
{
    const int draw = m_road.getPendingDraw();
    if (draw < 0)
        return;

    setParam (BrixelParam::toggleAB, draw == 1 ? 1.0f : 0.0f);
    m_road.clearPendingDraw (draw); // when the parameter already had that value
}

void BrixelProcessor::onParameterChanged (int id)
{
    auto& record = getParameterRecord (id);

    // Mirrors for the audio thread, kept even for repeated values. Host
    // automation of ToggleAB may come on the audio thread: atomics only there.
    if (id == BrixelParam::toggleAB)
        m_road.setBSelected (record.value != 0.0f);
    else if (id == BrixelParam::useTimestampedAudio)
        m_pullMode = choiceIndexOf (record.value);

    if (record.previous == record.value)
        return;

    // The notification after construction: nothing was pressed.
    if (record.previous < 0.0f)
    {
        requestTimerPreHook();
        return;
    }

    switch (id)
    {
        case BrixelParam::toggleAB:
        case BrixelParam::showBaseMenu:
            return;

        case BrixelParam::toggleXY:
            // Every change swaps what plays, whichever way the button went.
            selectSource (! m_road.isBSelected());
            return;

        case BrixelParam::choose:
            if (isRelease (record))
            {
                // The vote goes to what is heard, even before a new draw reaches the parameter.
                ++m_totalVotes;
                if (m_road.isBSelected())
                    ++m_votesB;
                else
                    ++m_votesA;
                m_road.startShuffle();
            }
            return;

        case BrixelParam::endTest:
            if (record.value == 0.0f)
                m_screen = Screen::normal;
            m_totalVotes = 0;
            m_votesA = 0;
            m_votesB = 0;
            // The test is over: a shuffle in flight comes back up without a new draw.
            m_road.stopShuffle();
            return;

        case BrixelParam::pivloGain:
        {
            // A gain taken from the peer goes nowhere: sent back, it could
            // overwrite a newer one that the peer's host has set meanwhile.
            if (m_takingPeerGain)
                break;

            // Under the undo lock when the change is an undo step: the undo
            // lock comes first, the hub lock second, everywhere.
            const juce::ScopedLock sl (m_hubLock);
            auto* hub = getHub();
            if (const int peer = m_linkedId.load(); peer != -1 && hub != nullptr)
                hub->setConnectionGain (peer, record.value);
            break;
        }

        case BrixelParam::test:
        case BrixelParam::resume:
            // A test (or its next round) starts from a fresh random assignment.
            if (isRelease (record))
            {
                m_screen = Screen::test;
                drawAssignment();
            }
            break;

        case BrixelParam::reveal:
            if (isRelease (record))
                m_screen = Screen::reveal;
            break;

        default:
            break;
    }

    requestTimerPreHook();
}

void BrixelProcessor::onTimer()
{
    handleLinkRequest();
    handlePeerEnded();
    refreshLink();
    followPeerGain();
    applyPendingDraw();
    checkSampleRates();
}

//==============================================================================
// State

void BrixelProcessor::writeExtraState (juce::XmlElement& xml)
{
    writeLinkInfo (&xml, this);
    xml.setAttribute ("A_SELECT_NAME", getAName());
}

void BrixelProcessor::readExtraState (const juce::XmlElement& xml)
{
    // The hub may answer with a link request right away (handled on this thread).
    readLinkInfo (&xml, this);

    const auto name = xml.getStringAttribute ("A_SELECT_NAME");
    if (name.isNotEmpty())
    {
        m_aName = name;
        m_aNameChanged = true;
    }

    m_road.stopShuffle();
}

#include "ZuDemoSession.h"

#include "ZuHubMonitor.h"
#include "ZuMusicSignal.h"
#include "ZuSession.h"

#include <BrixelProcessor.h>
#include <BrixelProductInfo.h>
#include <BrixelVoteStatistics.h>
#include <core/processor/ZuWrapperType.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace zu::demo
{
using zu::host::HostedPlugin;
using zu::host::HubConnection;
using zu::host::HubMonitor;
using zu::host::MusicSignal;
using zu::host::PluginHost;
using zu::host::Session;
using zu::host::Track;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr int latency = 4096; // both products delay what they play by this much
constexpr int waitMs = 3000; // for what the plug-ins' timers do (they tick every 50 ms)
constexpr int numVotes = 4;

// The host's names of the parameters the demo moves.
const char* const audioThruName = "Audio Thru";
const char* const audioGainName = "Audio Gain";
const char* const toggleABName = "Toggle A and B";

std::string seconds (double s)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision (3) << std::setw (7) << s << " s";
    return text.str();
}

std::string decibels (double db)
{
    std::ostringstream text;
    text << std::showpos << std::fixed << std::setprecision (1) << db << " dB";
    return text.str();
}

/** The linear trim Brixel64 applies to B for a Pivlo64 gain value (0..1 = -10..+10 dB). */
float trimForGain (float gain)
{
    const float db = (gain - 0.5f) * 2.0f * 10.0f;
    return (float) std::exp (std::log (10.0) / 20.0 * (double) db);
}

std::string describeConnection (const HubConnection& c)
{
    std::ostringstream text;
    text << "\"" << c.name << "\" (id " << c.id << ", "
         << (c.magic == vorncom::publisherMagic ? "Pivlo64" : c.magic == vorncom::receiverMagic ? "Brixel64"
                                                                                                : "other")
         << ", " << c.channels << " ch)";
    return text.str();
}

/** A stretch of a track's output that should be an input heard 4096 samples
    later, times a gain, and how far it was from that. */
struct Check
{
    std::string what;
    const Track* track;
    juce::int64 first, end; // session positions
    const MusicSignal* signal;
    float gain;
    double maxDeviation = 0.0;
    juce::int64 samplesCompared = 0;

    void compare (juce::int64 position)
    {
        const auto& output = track->getOutput();
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto t = position + i;
            if (t < first || t >= end)
                continue;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const float expected = gain * signal->getSample (ch, t - latency);
                maxDeviation = juce::jmax (maxDeviation, (double) std::abs (output.getSample (ch, i) - expected));
            }
            ++samplesCompared;
        }
    }
};

/** What a listener hears of a track's output over a stretch: its level (RMS of
    both channels, dB full scale) and its brightness, as the RMS frequency (the
    power-weighted mean frequency, from the RMS of the first difference). */
struct Impression
{
    double sumOfSquares = 0.0, sumOfSquaredSteps = 0.0;
    juce::int64 numSamples = 0;
    float previous[numChannels] = {};

    void add (const juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const double x = block.getSample (ch, i), step = x - previous[ch];
                sumOfSquares += x * x;
                if (numSamples > 0)
                    sumOfSquaredSteps += step * step;
                previous[ch] = (float) x;
            }
        numSamples += block.getNumSamples();
    }

    double level() const
    {
        return sumOfSquares > 0.0 ? 10.0 * std::log10 (sumOfSquares / (double) (numChannels * numSamples)) : -std::numeric_limits<double>::infinity();
    }

    double brightness() const
    {
        // A sine of frequency f steps by 2 sin (pi f / rate) times its RMS.
        const double ratio = sumOfSquares > 0.0 ? std::sqrt (sumOfSquaredSteps / sumOfSquares) : 0.0;
        return sampleRate / juce::MathConstants<double>::pi * std::asin (juce::jmin (1.0, ratio / 2.0));
    }

    std::string describe() const
    {
        std::ostringstream text;
        text << std::fixed << std::setprecision (1) << level() << " dBFS, " << std::setprecision (0) << brightness() << " Hz";
        return text.str();
    }
};
} // namespace

//==============================================================================
int runDemoSession (const juce::File& pivloBundle, const juce::File& brixelBundle, const juce::File& outputFolder, std::ostream& out)
{
    out << "Tovian Audio demo session: " << sampleRate << " Hz, stereo, blocks of " << blockSize << " samples\n\n"
        << "what runs how\n"
        << "  track 1  Pivlo64 from its VST3 bundle, through JUCE's VST3 hosting\n"
        << "  track 2  Brixel64 from its VST3 bundle: the link, A/B switches and the trim, through the host's parameters\n"
        << "  track 3  Brixel64's processor class, built into this demo program: the blind test. Its Test, Choose,\n"
        << "           X/Y, Reveal and End buttons are command parameters that Brixel64 keeps from hosts, and it\n"
        << "           has no editor yet, so no VST3 host can press them; the demo presses them as its editor would\n"
        << "  all three meet through the one hub library this process loads\n\n";

    HubMonitor hub;
    out << "hub      " << HubMonitor::getLibraryPath() << (hub.isConnected() ? "" : "  NOT FOUND") << "\n";
    if (! hub.isConnected())
    {
        out << "ERROR: the hub library is not installed where the plug-ins look for it\n";
        return 1;
    }

    PluginHost host;
    const auto pivloSignal = MusicSignal::arpeggio (sampleRate);
    const auto brixelSignal = MusicSignal::bassLine (sampleRate);

    auto load = [&] (const juce::File& bundle) -> std::unique_ptr<HostedPlugin> {
        juce::String error;
        auto plugin = host.load (bundle, sampleRate, blockSize, error, numChannels);
        if (plugin == nullptr)
            out << "ERROR: " << error << "\n";
        else
            out << "loaded   " << plugin->description.name << " " << plugin->description.version << " from " << bundle.getFullPathName() << "\n";
        return plugin;
    };

    //==============================================================================
    // Set-up, before the transport starts: Pivlo64 first, then the Brixel64s, which link to it.
    auto pivlo = load (pivloBundle);
    if (pivlo == nullptr)
        return 1;

    out << "\nset-up\n";
    out << "  Pivlo64  " << audioThruName << " = " << PluginHost::getParameterText (*pivlo, audioThruName)
        << " (its own output is silent; its audio goes to the hub)\n";

    const float pivloGain = 0.8f;
    const auto gainBefore = PluginHost::getParameterText (*pivlo, audioGainName);
    if (! PluginHost::setParameter (*pivlo, audioGainName, pivloGain))
    {
        out << "ERROR: Pivlo64 has no parameter \"" << audioGainName << "\"\n";
        return 1;
    }
    out << "  Pivlo64  " << audioGainName << " " << gainBefore << " -> " << PluginHost::getParameterText (*pivlo, audioGainName)
        << " (the trim that a Brixel64 linked to it applies to B: " << decibels ((pivloGain - 0.5) * 20.0) << ")\n";

    auto pivloConnection = [&]() -> std::optional<HubConnection> {
        auto list = hub.getConnections (vorncom::publisherMagic);
        return list.empty() ? std::nullopt : std::optional<HubConnection> (list.front());
    };
    if (! PluginHost::waitUntil ([&] { auto c = pivloConnection(); return c && std::abs (c->gain - pivloGain) < 1.0e-6f; }, waitMs))
    {
        out << "ERROR: Pivlo64 did not hand its gain to the hub\n";
        return 1;
    }

    // Brixel64 links by itself at a tick of its timer, often while it is still being loaded.
    const auto linkStart = juce::Time::getMillisecondCounterHiRes();
    auto brixel = load (brixelBundle);
    if (brixel == nullptr)
        return 1;

    std::optional<HubConnection> brixelLink;
    const bool linked = PluginHost::waitUntil ([&] {
        for (auto& c : hub.getConnections (vorncom::receiverMagic))
            if (! c.links.empty())
                brixelLink = c;
        return brixelLink.has_value();
    },
                                               waitMs);

    if (! linked)
    {
        out << "ERROR: Brixel64 did not link to Pivlo64 within " << waitMs << " ms\n";
        return 1;
    }

    const auto peer = hub.getConnection (brixelLink->links.front());
    out << "  hub      link made within " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - linkStart) << " ms of loading Brixel64: "
        << describeConnection (*brixelLink) << " <-> " << (peer ? describeConnection (*peer) : std::string ("?")) << "\n";

    // The processor class, made by the product's creation function as a host's
    // wrapper makes it; its timer runs on this program's message loop.
    std::unique_ptr<juce::AudioProcessor> processor (getBrixelProductInfo().createPlugInInstance (zu::wrapperTypeUndefined));
    auto* blind = dynamic_cast<BrixelProcessor*> (processor.get());
    juce::String error;
    auto blindPlugin = blind != nullptr ? PluginHost::prepare (std::move (processor), sampleRate, blockSize, error, numChannels) : nullptr;
    if (blindPlugin == nullptr)
    {
        out << "ERROR: Brixel64's processor class: " << (blind == nullptr ? juce::String ("not a BrixelProcessor") : error) << "\n";
        return 1;
    }
    out << "made     " << blind->getName() << " " << blind->getProductInfo().version << " from its processor class\n";

    if (! PluginHost::waitUntil ([&] { return blind->getLinkedId() != -1; }, waitMs))
    {
        out << "ERROR: Brixel64's processor class did not link to Pivlo64 within " << waitMs << " ms\n";
        return 1;
    }
    if (auto blindConnection = hub.getConnection (blind->getUniqueId()); blindConnection && peer)
        out << "  hub      link made: " << describeConnection (*blindConnection) << " <-> " << describeConnection (*peer) << "\n";
    out << "  Brixel64 (processor class) took Pivlo64's gain on linking: PivloGain " << blind->getParameterText (BrixelParam::pivloGain) << "\n";

    for (auto& c : hub.getConnections())
        out << "  hub      connection " << describeConnection (c) << "\n";

    // A plug-in reports its latency when it is prepared; the host hears of it on its message loop.
    PluginHost::waitUntil ([&] { return pivlo->instance->getLatencySamples() > 0 && brixel->instance->getLatencySamples() > 0; }, waitMs);
    out << "  latency  Pivlo64 " << pivlo->instance->getLatencySamples() << ", Brixel64 " << brixel->instance->getLatencySamples()
        << ", Brixel64 (processor class) " << blind->getLatencySamples() << " samples\n";

    //==============================================================================
    // The session: the tracks play, in real time, as in a DAW.
    Session session (sampleRate, blockSize, numChannels);
    auto source = [] (const MusicSignal& signal) { return [&signal] (auto& b, auto p) { signal.render (b, p); }; };
    auto& pivloTrack = session.addTrack ("Pivlo64", std::move (pivlo), source (pivloSignal));
    auto& brixelTrack = session.addTrack ("Brixel64", std::move (brixel), source (brixelSignal));
    auto& blindTrack = session.addTrack ("Brixel64 (processor class)", std::move (blindPlugin), source (brixelSignal));

    if (! pivloTrack.recordTo (outputFolder.getChildFile ("pivlo-in.wav"), outputFolder.getChildFile ("pivlo-out.wav"), sampleRate, error)
        || ! brixelTrack.recordTo (outputFolder.getChildFile ("brixel-in.wav"), outputFolder.getChildFile ("brixel-out.wav"), sampleRate, error)
        || ! blindTrack.recordTo ({}, outputFolder.getChildFile ("brixel-blind-test-out.wav"), sampleRate, error))
    {
        out << "ERROR: " << error << "\n";
        return 1;
    }

    auto& brixelPlugin = brixelTrack.getPlugin();
    const float trim = trimForGain (pivloGain);
    const juce::int64 crossfadeLength = (juce::int64) sampleRate * 40 / 1000;
    const auto secondsAt = [] (juce::int64 position) { return seconds ((double) position / sampleRate); };
    const auto now = [&] { return secondsAt (session.getPosition()); };
    const auto aText = std::string ("A: its own input");
    const auto bText = "B: Pivlo64's input x " + std::to_string (trim);

    // Each track's output is checked wherever one source plays on its own.
    constexpr auto open = std::numeric_limits<juce::int64>::max();
    std::vector<Check> checks;
    auto stopChecking = [&] (const Track& track) {
        for (auto& check : checks)
            if (check.track == &track && check.end == open)
                check.end = session.getPosition();
    };
    auto expect = [&] (const Track& track, bool b, juce::int64 first) {
        stopChecking (track);
        checks.push_back ({ track.getName().toStdString() + ", " + (b ? bText : aText), &track, first, open, b ? &pivloSignal : &brixelSignal, b ? trim : 1.0f });
    };

    auto renderBlock = [&] {
        const auto position = session.getPosition();
        session.renderBlock();
        for (auto& check : checks)
            check.compare (position);
    };
    auto renderFor = [&] (double s, const std::function<void()>& afterBlock = {}) {
        for (const auto end = session.getSeconds() + s; session.getSeconds() < end;)
        {
            renderBlock();
            if (afterBlock)
                afterBlock();
        }
    };

    // The host's new value reaches the plug-in with the next block, where the crossfade starts.
    auto select = [&] (bool b, const std::string& what) {
        PluginHost::setParameter (brixelPlugin, toggleABName, b ? 1.0f : 0.0f);
        out << "  " << now() << "  " << what << "\n";
        expect (brixelTrack, b, session.getPosition() + crossfadeLength);
    };

    out << "\nplaying (real time)\n";
    out << "  " << secondsAt (0) << "  both Brixel64s play A (their own tracks); the first " << latency << " samples are their latency\n";
    expect (brixelTrack, false, latency);
    expect (blindTrack, false, latency);
    session.setRealTime (true);
    renderFor (2.0);
    select (true, "Brixel64: A -> B, Pivlo64's track, trimmed " + decibels ((pivloGain - 0.5) * 20.0) + " (40 ms crossfade)");
    renderFor (2.0);
    select (false, "Brixel64: B -> A");
    renderFor (2.0);

    //==============================================================================
    // The blind test on track 3, pressed as the editor presses its buttons:
    // momentary buttons publish 1 then 0, X and Y publish 0 and 0.001.
    auto press = [&] (int id) {
        blind->setParam (id, 1.0f);
        blind->setParam (id, 0.0f);
    };
    auto lit = [&] { return blind->getParameterRecord (BrixelParam::toggleXY).value != 0.0f ? 'Y' : 'X'; };
    auto pressXY = [&] (char letter) { blind->setParam (BrixelParam::toggleXY, letter == 'Y' ? 0.001f : 0.0f); };
    auto hidden = [] (bool b) { return b ? "B (Pivlo64's track)" : "A (its own track)"; };

    // Listening to what plays, and checking that it is exactly that source.
    auto listen = [&] (double s) {
        expect (blindTrack, blind->isBSelected(), session.getPosition());
        Impression impression;
        renderFor (s, [&] { impression.add (blindTrack.getOutput()); });
        stopChecking (blindTrack);
        return impression;
    };

    out << "\nblind test on track 3 (Brixel64's processor class); the listener prefers the brighter of X and Y\n"
        << "  (level and RMS frequency of what it hears; the hidden source in brackets is known to the demo, not to the listener)\n";
    stopChecking (blindTrack);
    press (BrixelParam::test);
    out << "  " << now() << "  Test released: A and B hide behind X and Y; a fresh draw decides which one plays\n";
    renderFor (0.1);

    for (int vote = 1; vote <= numVotes; ++vote)
    {
        const char first = lit(), second = first == 'X' ? 'Y' : 'X';
        const bool firstIsB = blind->isBSelected();
        const auto firstHeard = listen (0.3);

        pressXY (second);
        renderFor (0.05);
        const auto secondHeard = listen (0.3);

        const char choice = firstHeard.brightness() >= secondHeard.brightness() ? first : second;
        if (choice != lit())
        {
            pressXY (choice);
            renderFor (0.05);
        }

        const bool chosenB = blind->isBSelected();
        press (BrixelParam::choose);
        out << "  " << now() << "  vote " << vote << ": " << first << " " << firstHeard.describe() << " [" << (firstIsB ? "B" : "A") << "], "
            << second << " " << secondHeard.describe() << " [" << (firstIsB ? "A" : "B") << "]; Choose on " << choice << " ["
            << (chosenB ? "B" : "A") << "]; votes " << blind->getTotalVotes() << ": A " << blind->getVotesA() << ", B " << blind->getVotesB() << "\n";

        // The 50 ms fade out, a new draw at silence, the 50 ms fade in.
        for (int i = 0; i < 100 && blind->isShuffleActive(); ++i)
            renderBlock();
        if (blind->isShuffleActive())
        {
            out << "ERROR: the shuffle fade did not end\n";
            return 1;
        }
        out << "  " << now() << "          shuffled behind a 50 ms fade: " << lit() << " (lit) now hides " << hidden (blind->isBSelected()) << "\n";
    }

    // Reveal and End change nothing that plays.
    expect (blindTrack, blind->isBSelected(), session.getPosition());
    press (BrixelParam::reveal);
    const int total = blind->getTotalVotes(), votesA = blind->getVotesA(), votesB = blind->getVotesB();
    const auto statistics = BrixelVoteStatistics::compute (total, votesA, votesB);
    out << "  " << now() << "  Reveal released: " << total << " votes, A " << votesA << ", B " << votesB << "; statistics: A " << statistics.percentA
        << " %, B " << statistics.percentB << " % (the reveal screen shows " << statistics.shownPercent << " % with the marker under "
        << (statistics.markA && statistics.markB ? "both" : statistics.markA ? "A"
                                                                             : "B")
        << ")\n";
    renderFor (0.5);

    press (BrixelParam::endTest);
    out << "  " << now() << "  End released: votes cleared (" << blind->getTotalVotes() << " votes), back to the normal screen; "
        << hidden (blind->isBSelected()) << " keeps playing\n";
    renderFor (0.5);
    const auto endSeconds = session.getSeconds();
    stopChecking (brixelTrack);
    stopChecking (blindTrack);

    //==============================================================================
    out << "\nchecks (each Brixel64's output, sample by sample, against the input it plays, " << latency << " samples earlier)\n";
    bool allExact = true;
    for (auto& check : checks)
    {
        const bool exact = check.maxDeviation <= 1.0e-6;
        allExact = allExact && exact && check.samplesCompared > 0;
        out << "  " << secondsAt (check.first) << " .. " << secondsAt (check.end) << "  " << check.what << ": "
            << check.samplesCompared << " samples, largest difference " << check.maxDeviation << (exact ? "  ok" : "  MISMATCH") << "\n";
    }

    out << "\nfiles (" << juce::String (endSeconds, 1) << " s each, 32-bit float WAV)\n";
    for (auto* track : { &pivloTrack, &brixelTrack, &blindTrack })
        for (auto* recorder : { &track->getInputRecorder(), &track->getOutputRecorder() })
            if (recorder->isOpen())
                out << "  " << recorder->getFile().getFullPathName() << "\n";

    return allExact ? 0 : 1;
}

} // namespace zu::demo

#include "ZuDemoSession.h"

#include "ZuHubMonitor.h"
#include "ZuMusicSignal.h"
#include "ZuSession.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace zu::host
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr int latency = 4096; // both products delay what they play by this much
constexpr int waitMs = 3000; // for what the plug-ins' timers do (they tick every 50 ms)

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

/** What one stretch of Brixel64's output should be (an input heard 4096 samples
    later, times a gain), and how far it was from that. */
struct Check
{
    std::string what;
    juce::int64 first, end; // session positions
    const MusicSignal* signal;
    float gain;
    double maxDeviation = 0.0;
    juce::int64 samplesCompared = 0;

    void compare (const juce::AudioBuffer<float>& output, juce::int64 position)
    {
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
} // namespace

//==============================================================================
int runDemoSession (const juce::File& pivloBundle, const juce::File& brixelBundle, const juce::File& outputFolder, std::ostream& out)
{
    out << "Tovian Audio demo session: " << sampleRate << " Hz, stereo, blocks of " << blockSize << " samples\n\n";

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
    // Set-up, before the transport starts: Pivlo64 first, then Brixel64, which links to it.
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

    for (auto& c : hub.getConnections())
        out << "  hub      connection " << describeConnection (c) << "\n";

    if (! linked)
    {
        out << "ERROR: Brixel64 did not link to Pivlo64 within " << waitMs << " ms\n";
        return 1;
    }

    const auto peer = hub.getConnection (brixelLink->links.front());
    out << "  hub      link made within " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - linkStart) << " ms of loading Brixel64: "
        << describeConnection (*brixelLink) << " <-> " << (peer ? describeConnection (*peer) : std::string ("?")) << "\n";

    // A plug-in reports its latency when it is prepared; the host hears of it on its message loop.
    PluginHost::waitUntil ([&] { return pivlo->instance->getLatencySamples() > 0 && brixel->instance->getLatencySamples() > 0; }, waitMs);
    out << "  latency  Pivlo64 " << pivlo->instance->getLatencySamples() << ", Brixel64 " << brixel->instance->getLatencySamples() << " samples\n";

    //==============================================================================
    // The session: both tracks play, in real time, as in a DAW.
    Session session (sampleRate, blockSize, numChannels);
    auto& pivloTrack = session.addTrack ("Pivlo64", std::move (pivlo), [&] (auto& b, auto p) { pivloSignal.render (b, p); });
    auto& brixelTrack = session.addTrack ("Brixel64", std::move (brixel), [&] (auto& b, auto p) { brixelSignal.render (b, p); });

    juce::String error;
    if (! pivloTrack.recordTo (outputFolder.getChildFile ("pivlo-in.wav"), outputFolder.getChildFile ("pivlo-out.wav"), sampleRate, error)
        || ! brixelTrack.recordTo (outputFolder.getChildFile ("brixel-in.wav"), outputFolder.getChildFile ("brixel-out.wav"), sampleRate, error))
    {
        out << "ERROR: " << error << "\n";
        return 1;
    }

    auto& brixelPlugin = brixelTrack.getPlugin();
    const float trim = trimForGain (pivloGain);
    const juce::int64 crossfadeLength = (juce::int64) sampleRate * 40 / 1000;
    const auto secondsAt = [] (juce::int64 position) { return seconds ((double) position / sampleRate); };

    // Brixel64's output is checked between the switches, once each crossfade is over.
    std::vector<Check> checks;
    auto expect = [&] (const std::string& what, juce::int64 first, const MusicSignal& signal, float gain) {
        if (! checks.empty())
            checks.back().end = session.getPosition();
        checks.push_back ({ what, first, std::numeric_limits<juce::int64>::max(), &signal, gain });
    };

    auto renderUntilSecond = [&] (double s) {
        while (session.getSeconds() < s)
        {
            const auto position = session.getPosition();
            session.renderBlock();
            for (auto& check : checks)
                check.compare (brixelTrack.getOutput(), position);
        }
    };

    // The host's new value reaches the plug-in with the next block, where the crossfade starts.
    auto select = [&] (bool b, const std::string& what) {
        PluginHost::setParameter (brixelPlugin, toggleABName, b ? 1.0f : 0.0f);
        out << "  " << secondsAt (session.getPosition()) << "  " << what << "\n";
        if (b)
            expect ("B: Pivlo64's input x " + std::to_string (trim), session.getPosition() + crossfadeLength, pivloSignal, trim);
        else
            expect ("A: Brixel64's own input", session.getPosition() + crossfadeLength, brixelSignal, 1.0f);
    };

    out << "\nplaying (real time)\n";
    out << "  " << secondsAt (0) << "  Brixel64 plays A (its own track); the first " << latency << " samples are its latency\n";
    expect ("A: Brixel64's own input", latency, brixelSignal, 1.0f);
    session.setRealTime (true);
    renderUntilSecond (2.0);
    select (true, "A -> B: Brixel64 plays Pivlo64's track, trimmed " + decibels ((pivloGain - 0.5) * 20.0) + " (40 ms crossfade)");
    renderUntilSecond (4.0);
    select (false, "B -> A");
    renderUntilSecond (6.0);
    checks.back().end = session.getPosition();

    // Brixel64's blind-test buttons (test, choose, reveal) are command parameters,
    // which it shows in its editor and does not publish to hosts.
    out << "  " << secondsAt (session.getPosition()) << "  blind test: Brixel64 offers its vote buttons in its editor only, not to hosts: no votes cast\n";
    renderUntilSecond (session.getSeconds() + 0.5);
    const auto endSeconds = session.getSeconds();

    //==============================================================================
    out << "\nchecks (Brixel64's output, sample by sample, against the input it plays, " << latency << " samples earlier)\n";
    bool allExact = true;
    for (auto& check : checks)
    {
        const bool exact = check.maxDeviation <= 1.0e-6;
        allExact = allExact && exact && check.samplesCompared > 0;
        out << "  " << secondsAt (check.first) << " .. " << secondsAt (check.end) << "  " << check.what << ": "
            << check.samplesCompared << " samples, largest difference " << check.maxDeviation << (exact ? "  ok" : "  MISMATCH") << "\n";
    }

    out << "\nfiles (" << juce::String (endSeconds, 1) << " s each, 32-bit float WAV)\n";
    for (auto* track : { &pivloTrack, &brixelTrack })
        for (auto* recorder : { &track->getInputRecorder(), &track->getOutputRecorder() })
            out << "  " << recorder->getFile().getFullPathName() << "\n";

    return allExact ? 0 : 1;
}

} // namespace zu::host

#pragma once

// What the end-to-end tests share: a host session at 48 kHz in stereo with
// blocks of 512 samples, the stand-in hub (its test build, installed into the
// test's common-files folder) with the host's window on it, the products'
// bundles on tracks, and sample-by-sample checks of what comes out.

#include "ZuHubMonitor.h"
#include "ZuMusicSignal.h"
#include "ZuSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace zu::test::e2e
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr int latency = 4096;
constexpr int crossfadeLength = 1920; // 40 ms at 48 kHz
constexpr int waitMs = 10000; // for what the plug-ins' 50 ms timers do: only a fault takes this long

// The host's names of the parameters the tests move.
inline const char* const audioThruName = "Audio Thru";
inline const char* const audioGainName = "Audio Gain";
inline const char* const toggleABName = "Toggle A and B";

/** What a block should hold: the sample of a channel at an absolute position. */
using Expected = std::function<float (int channel, juce::int64 t)>;

inline float silence (int, juce::int64) { return 0.0f; }

/** A track's input as it comes out of a plug-in with 4096 samples of latency that started at `start`. */
Expected delayed (const zu::host::MusicSignal& signal, juce::int64 start = 0, float gain = 1.0f);

/** Brixel64's 40 ms crossfade from one source to another, starting at `at`:
    the weight of the incoming source rises by 1/1920 per sample from 0. */
Expected crossfade (Expected from, Expected to, juce::int64 at);

/** Sample by sample; the first difference larger than the tolerance fails, with where it was. */
::testing::AssertionResult blockMatches (const juce::AudioBuffer<float>& block, juce::int64 position, const Expected& expected, float tolerance = 0.0f);

/** The linear trim Brixel64 applies to B for Pivlo64's gain value (0..1 = -10..+10 dB). */
float trimForGain (float gain);

//==============================================================================
class EndToEndFixture : public ::testing::Test
{
protected:
    /** One plug-in on its track, with its connection at the hub. */
    struct Instance
    {
        zu::host::Track* track = nullptr;
        int32_t hubId = vorncom::invalidId;

        zu::host::HostedPlugin& plugin() const { return track->getPlugin(); }
        const juce::AudioBuffer<float>& output() const { return track->getOutput(); }
    };

    void SetUp() override;

    Instance addPivlo (const zu::host::MusicSignal& signal);
    Instance addBrixel (const zu::host::MusicSignal& signal);

    /** Puts a plug-in on a new track (made by addToSession); the plug-in's new
        hub connection of this magic tells which it is. */
    Instance add (int32_t magic, const char* name, const std::function<zu::host::Track*()>& addToSession);

    /** Loads a bundle onto a new track. */
    Instance addBundle (const char* bundle, int32_t magic, const char* name, const zu::host::MusicSignal& signal);
    Instance addBundle (const char* bundle, int32_t magic, const char* name, zu::host::SignalSource source);

    /** The host restarts a bundle's processing, as a DAW does when its engine
        restarts: releaseResources, then prepareToPlay at the session's rate and block size. */
    static void restart (const Instance& instance);

    std::vector<int32_t> linksOf (const Instance& instance) const;

    /** Waits (the transport standing still) until the hub shows exactly this link for the Brixel64. */
    bool waitForLink (const Instance& brixel, const Instance& pivlo);

    /** The host moves a Brixel64 bundle's A/B switch: A at 0, B at 1. */
    static bool select (const Instance& brixel, bool b);

    /** Renders blocks and checks each against the expectations of the given instances. */
    ::testing::AssertionResult renderAndCheck (int numBlocks, std::vector<std::pair<const Instance*, Expected>> checks, float tolerance = 0.0f);

    /** A normal parameter as a bundle's saved state holds it (by its ID string), -1 when missing. */
    static double savedParameter (const Instance& instance, const char* idString);

    static zu::host::SignalSource sourceOf (const zu::host::MusicSignal& signal);

    zu::host::PluginHost m_host;
    std::unique_ptr<zu::host::HubMonitor> m_monitor;
    zu::host::Session m_session { sampleRate, blockSize, numChannels };
};

} // namespace zu::test::e2e

// Brixel64's B through every move of a DAW's transport, through both bundles
// in one host process, as Ardour plays them: processing while the transport
// stands (from the start of a new session, and between plays), stops and
// starts, locates while standing and while playing, loops long and short;
// with Pivlo64's track processed first, Brixel64's first, and the order
// changing from block to block as a host's audio threads take the tracks.
// B must be Pivlo64's input 4096 samples of processing late, sample for
// sample, as A is Brixel64's own: never a block late, never from an earlier
// loop pass, never a dip at a transition.

#include "ZuEndToEndFixture.h"

#include <random>

using namespace zu::test::e2e;
using zu::host::MusicSignal;

namespace
{
/** What the host does next. */
struct Step
{
    enum Kind
    {
        render, ///< a blocks
        play,
        stop,
        locate, ///< to a
        loop, ///< [a, b)
        unloop
    };

    Kind kind;
    juce::int64 a = 0, b = 0;
};

Step blocks (int n) { return { Step::render, n }; }
Step play() { return { Step::play }; }
Step stop() { return { Step::stop }; }
Step locate (juce::int64 position) { return { Step::locate, position }; }
Step loop (juce::int64 start, juce::int64 end) { return { Step::loop, start, end }; }
Step unloop() { return { Step::unloop }; }

/** Blocks that make up more than the latency and a block: the stamps of the
    transport line up again after a break. */
constexpr int rollBlocks = latency / blockSize + 8;

struct Scenario
{
    const char* name;
    bool stoppedFromTheStart; // a new session: the transport has not played before
    std::vector<Step> steps;
};

void PrintTo (const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

enum class Order
{
    pivloFirst,
    brixelFirst,
    changing ///< each block, either track first (a seeded draw)
};

const char* nameOf (Order order)
{
    switch (order)
    {
        case Order::pivloFirst:
            return "Pivlo64's track first";
        case Order::brixelFirst:
            return "Brixel64's track first";
        case Order::changing:
            return "the order changing from block to block";
    }
    return "";
}

const Scenario scenarios[] = {
    { "FirstPlayOfANewSession", true, { blocks (rollBlocks), play(), blocks (rollBlocks) } },
    { "StopsAndStarts", false, { play(), blocks (rollBlocks), stop(), blocks (16), play(), blocks (12), stop(), blocks (2), play(), blocks (1), stop(), blocks (3), play(), blocks (rollBlocks) } },
    { "StartsAfterALocate", false, { play(), blocks (rollBlocks), stop(), blocks (8), locate (200000), play(), blocks (16), stop(), locate (3000), blocks (4), play(), blocks (rollBlocks) } },
    { "LocatesWhilePlaying", false, { play(), blocks (rollBlocks), locate (300000), blocks (16), locate (1000), blocks (3), locate (1000), blocks (rollBlocks) } },
    { "WrapsOfALoop", false, { play(), blocks (4), loop (24000, 36000), blocks (12 * 12000 / blockSize), unloop(), blocks (rollBlocks) } },
    { "WrapsOfALoopShorterThanTheLatency", false, { play(), blocks (rollBlocks), loop (24000, 27000), blocks (40), unloop(), blocks (rollBlocks) } },
    { "WrapsOfALoopShorterThanTheLatencyAndABlock", false, { play(), blocks (rollBlocks), loop (24000, 28500), blocks (40), stop(), blocks (4), play(), blocks (40), unloop(), blocks (rollBlocks) } },
};

class ZuEndToEndTransportTest : public EndToEndFixture, public ::testing::WithParamInterface<Scenario>
{
protected:
    /** A live input: what comes in follows the processing clock, whatever the transport does. */
    zu::host::SignalSource liveInput (const MusicSignal& signal)
    {
        return [this, &signal] (juce::AudioBuffer<float>& buffer, juce::int64) { signal.render (buffer, m_session.getProcessedSamples()); };
    }

    /** Plays the scenario with a Pivlo64 and a Brixel64 (B selected, its own
        input silent) on new tracks; checks every block of Brixel64's output. */
    void playScenario (const Scenario& scenario, Order order)
    {
        SCOPED_TRACE (nameOf (order));
        const auto music = MusicSignal::arpeggio (sampleRate);
        const auto silent = [] (juce::AudioBuffer<float>& buffer, juce::int64) { buffer.clear(); };

        // Back to the start of the timeline; the processing clock goes on.
        m_session.clearLoop();
        m_session.locate (0);
        m_session.setPlaying (! scenario.stoppedFromTheStart);

        Instance pivlo, brixel;
        if (order == Order::brixelFirst)
        {
            brixel = addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", silent);
            pivlo = addBundle (ZU_PIVLO_BUNDLE, vorncom::publisherMagic, "Pivlo64", liveInput (music));
        }
        else
        {
            pivlo = addBundle (ZU_PIVLO_BUNDLE, vorncom::publisherMagic, "Pivlo64", liveInput (music));
            brixel = addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", silent);
        }
        ASSERT_NE (pivlo.track, nullptr);
        ASSERT_NE (brixel.track, nullptr);
        ASSERT_TRUE (waitForLink (brixel, pivlo));
        ASSERT_TRUE (select (brixel, true)); // its crossfade runs while B is still silent

        // Processing with the transport standing before it ever played: the
        // host runs in time, as a DAW's engine does (what runs ahead of the clock has no cycles to tell apart).
        m_session.setRealTime (scenario.stoppedFromTheStart);

        const auto start = m_session.getProcessedSamples();
        const Expected b = [&] (int channel, juce::int64 k) { return k - latency < start ? 0.0f : music.getSample (channel, k - latency); };

        std::mt19937 draw (49);
        for (const auto& step : scenario.steps)
        {
            switch (step.kind)
            {
                case Step::play:
                    m_session.setPlaying (true);
                    break;
                case Step::stop:
                    m_session.setPlaying (false);
                    break;
                case Step::locate:
                    m_session.locate (step.a);
                    break;
                case Step::loop:
                    m_session.setLoop (step.a, step.b);
                    break;
                case Step::unloop:
                    m_session.clearLoop();
                    break;
                case Step::render:
                    for (juce::int64 i = 0; i < step.a; ++i)
                    {
                        if (order == Order::changing)
                            m_session.moveTrackToFront (*(draw() % 2 == 0 ? pivlo : brixel).track);

                        const auto clock = m_session.getProcessedSamples();
                        const auto position = m_session.getPosition();
                        m_session.renderBlock();
                        ASSERT_TRUE (blockMatches (brixel.output(), clock, b))
                            << "B, transport " << (m_session.isPlaying() ? "playing" : "stopped") << " from " << position
                            << (m_session.isLooping() ? " in a loop" : "");
                    }
                    break;
            }
        }

        m_session.setRealTime (false);
        m_session.removeTrack (*brixel.track);
        m_session.removeTrack (*pivlo.track);
    }
};
} // namespace

TEST_P (ZuEndToEndTransportTest, BIsPivlosInputAfterTheLatencySampleForSample)
{
    for (auto order : { Order::pivloFirst, Order::brixelFirst, Order::changing })
    {
        playScenario (GetParam(), order);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P (Transport, ZuEndToEndTransportTest, ::testing::ValuesIn (scenarios), [] (const ::testing::TestParamInfo<Scenario>& row) { return std::string (row.param.name); });

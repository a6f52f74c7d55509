// Our host's session does what a DAW does with its transport: it goes on
// processing while the transport stands, locates while it stands or plays,
// loops a range (a block that reaches the loop's end in pieces, as Ardour
// cuts it), and processes the tracks in their order, which can change.

#include <ZuSession.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** What a plug-in saw in one call: its track, the play head, the block. */
struct Call
{
    juce::String track;
    juce::int64 position;
    bool playing;
    bool looping;
    int numSamples;
    float firstInput;

    bool operator== (const Call& other) const
    {
        return track == other.track && position == other.position && playing == other.playing && looping == other.looping
               && numSamples == other.numSamples && firstInput == other.firstInput;
    }
};

void PrintTo (const Call& c, std::ostream* os)
{
    *os << c.track << " at " << c.position << (c.playing ? " playing" : " stopped") << (c.looping ? " looping" : "") << ", " << c.numSamples
        << " samples from clock " << c.firstInput;
}

/** A processor that writes down every call into a log its test owns. */
class CallRecorder : public juce::AudioProcessor
{
public:
    CallRecorder (juce::String name, std::vector<Call>& log)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("In", juce::AudioChannelSet::stereo())
                                    .withOutput ("Out", juce::AudioChannelSet::stereo())),
          m_name (std::move (name)),
          m_log (log)
    {
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const auto position = getPlayHead()->getPosition();
        m_log.push_back ({ m_name, *position->getTimeInSamples(), position->getIsPlaying(), position->getIsLooping(), buffer.getNumSamples(), buffer.getSample (0, 0) });
    }

    const juce::String getName() const override { return m_name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    juce::String m_name;
    std::vector<Call>& m_log;
};

class ZuSessionTest : public ::testing::Test
{
protected:
    zu::host::Track& addTrack (const juce::String& name)
    {
        juce::String error;
        auto plugin = zu::host::PluginHost::prepare (std::make_unique<CallRecorder> (name, m_log), 48000.0, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;

        // A live input: each sample is the processing clock when it came in.
        return m_session.addTrack (name, std::move (plugin), [this] (juce::AudioBuffer<float>& buffer, juce::int64) {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, (float) (m_session.getProcessedSamples() + i));
        });
    }

    /** Renders a block and returns what the plug-ins saw in it. */
    std::vector<Call> renderBlock()
    {
        m_log.clear();
        m_session.renderBlock();
        return m_log;
    }

    /** The calls of both tracks ("one" then "two") for each piece: position, samples, clock. */
    std::vector<Call> pieces (std::initializer_list<std::tuple<juce::int64, int, juce::int64>> list, bool playing = true, bool looping = false)
    {
        std::vector<Call> calls;
        for (auto [position, numSamples, clock] : list)
            for (const char* track : { "one", "two" })
                calls.push_back ({ track, position, playing, looping, numSamples, (float) clock });
        return calls;
    }

    static constexpr int blockSize = 512;
    std::vector<Call> m_log;
    zu::host::Session m_session { 48000.0, blockSize, 2 };
};
} // namespace

TEST_F (ZuSessionTest, TheTransportStandsLocatesAndLoopsWhileEveryBlockIsProcessed)
{
    addTrack ("one");
    addTrack ("two");

    EXPECT_EQ (renderBlock(), pieces ({ { 0, 512, 0 } }));
    EXPECT_EQ (renderBlock(), pieces ({ { 512, 512, 512 } }));

    // Stopped: the blocks go on, the position stands.
    m_session.setPlaying (false);
    EXPECT_EQ (renderBlock(), pieces ({ { 1024, 512, 1024 } }, false));
    EXPECT_EQ (renderBlock(), pieces ({ { 1024, 512, 1536 } }, false));

    // Located while standing, then while playing.
    m_session.locate (10000);
    EXPECT_EQ (renderBlock(), pieces ({ { 10000, 512, 2048 } }, false));
    m_session.setPlaying (true);
    EXPECT_EQ (renderBlock(), pieces ({ { 10000, 512, 2560 } }));
    m_session.locate (20000);
    EXPECT_EQ (renderBlock(), pieces ({ { 20000, 512, 3072 } }));

    // A loop of 700 samples: the block that reaches its end in two pieces.
    m_session.setLoop (20000, 20700);
    EXPECT_EQ (renderBlock(), pieces ({ { 20512, 188, 3584 }, { 20000, 324, 3772 } }, true, true));
    EXPECT_EQ (renderBlock(), pieces ({ { 20324, 376, 4096 }, { 20000, 136, 4472 } }, true, true));

    // Standing inside the loop: no piece.
    m_session.setPlaying (false);
    EXPECT_EQ (renderBlock(), pieces ({ { 20136, 512, 4608 } }, false, true));
    m_session.setPlaying (true);

    // A loop shorter than a block, located past its end: from its start, as many pieces as it takes.
    m_session.setLoop (30000, 30200);
    m_session.locate (40000);
    EXPECT_EQ (renderBlock(), pieces ({ { 30000, 200, 5120 }, { 30000, 200, 5320 }, { 30000, 112, 5520 } }, true, true));

    m_session.clearLoop();
    EXPECT_EQ (renderBlock(), pieces ({ { 30112, 512, 5632 } }));
}

TEST_F (ZuSessionTest, TracksAreProcessedInTheirOrderWhichCanChange)
{
    auto& one = addTrack ("one");
    auto& two = addTrack ("two");

    EXPECT_EQ (renderBlock(), pieces ({ { 0, 512, 0 } }));

    m_session.moveTrackToFront (two);
    auto calls = renderBlock();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].track, "two");
    EXPECT_EQ (calls[1].track, "one");

    m_session.moveTrackToFront (one);
    EXPECT_EQ (renderBlock(), pieces ({ { 1024, 512, 1024 } }));
}

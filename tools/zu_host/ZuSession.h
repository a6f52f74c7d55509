#pragma once

#include "ZuPluginHost.h"
#include "ZuWavRecorder.h"

#include <functional>
#include <list>

namespace zu::host
{

/** Fills a buffer with a track's input from an absolute sample position on. */
using SignalSource = std::function<void (juce::AudioBuffer<float>& buffer, juce::int64 position)>;

/** One track of a session: a plug-in (from a bundle, or a processor class
    built into this program), the signal at its insert, and what it put out in
    the last block. Owns its plug-in. */
class Track
{
public:
    Track (juce::String name, std::unique_ptr<HostedPlugin> plugin, SignalSource source, juce::int64 startPosition);
    Track (juce::String name, std::unique_ptr<BuiltInPlugin> plugin, SignalSource source, juce::int64 startPosition);

    const juce::String& getName() const { return m_name; }

    /** The plug-in from a bundle; only for tracks that hold one. */
    HostedPlugin& getPlugin();

    /** What plays on the track, either way. */
    juce::AudioProcessor& getProcessor() { return *m_processor; }

    /** The session position at which the track joined. */
    juce::int64 getStartPosition() const { return m_startPosition; }

    /** The last block's input and output (all its pieces, when the transport looped inside it). */
    const juce::AudioBuffer<float>& getInput() const { return m_input; }
    const juce::AudioBuffer<float>& getOutput() const { return m_output; }

    /** Records every following block's input and output into these files (either may be a default File: not recorded). */
    bool recordTo (const juce::File& inputFile, const juce::File& outputFile, double sampleRate, juce::String& error);

    const WavRecorder& getInputRecorder() const { return m_inputRecorder; }
    const WavRecorder& getOutputRecorder() const { return m_outputRecorder; }

private:
    friend class Session;
    void render (juce::int64 position, bool playing, int offset, int numSamples);

    Track (juce::String name, std::unique_ptr<HostedPlugin> hosted, std::unique_ptr<BuiltInPlugin> builtIn, SignalSource source, juce::int64 startPosition);

    juce::String m_name;
    std::unique_ptr<HostedPlugin> m_hosted; // one of these two
    std::unique_ptr<BuiltInPlugin> m_builtIn;
    juce::AudioProcessor* m_processor;
    ManualPlayHead* m_playHead;
    SignalSource m_source;
    juce::int64 m_startPosition;
    juce::AudioBuffer<float> m_input, m_output;
    WavRecorder m_inputRecorder, m_outputRecorder;

    JUCE_DECLARE_NON_COPYABLE (Track)
};

/** A host session: tracks rendered together, block by block, at one transport
    position that every plug-in's play head follows (playing, advancing by the
    block), as a DAW plays its tracks: in the order they were added, with the
    transport playing or stopped (the plug-ins go on processing, as in Ardour),
    located anywhere while it plays or stands, looping a range. A block that
    reaches the end of the loop is processed in two pieces, as Ardour does: up
    to the loop's end, then from its start (a loop shorter than a block, in as
    many pieces as it takes). Every track processes the same pieces.

    The processing clock counts the samples processed, whatever the transport
    did: a track's input may follow it (a live input) or the transport.

    Use it on the host's message thread, which here also plays the part of the
    audio thread.
*/
class Session
{
public:
    Session (double sampleRate, int blockSize, int numChannels);
    ~Session();

    double getSampleRate() const { return m_sampleRate; }
    int getBlockSize() const { return m_blockSize; }
    int getNumChannels() const { return m_numChannels; }

    /** The transport position of the next block, in samples. */
    juce::int64 getPosition() const { return m_position; }
    double getSeconds() const { return (double) m_position / m_sampleRate; }

    /** Stops or restarts the transport: while stopped, blocks are still rendered but the position stands still. */
    void setPlaying (bool playing) { m_playing = playing; }
    bool isPlaying() const { return m_playing; }

    /** Moves the transport to this position from the next block on, playing or not. */
    void locate (juce::int64 position) { m_position = position; }

    /** Loops the transport over [start, end) from the next block on; a
        position at or past the end goes to the start. */
    void setLoop (juce::int64 start, juce::int64 end);
    void clearLoop() { setLoop (0, 0); }
    bool isLooping() const { return m_loopEnd > m_loopStart; }

    /** Samples processed so far (the processing clock): the index of the next
        block's first sample; during a block, of the piece being processed. */
    juce::int64 getProcessedSamples() const { return m_processed; }

    /** In real time, each block waits for its time on the clock (the host's
        message loop runs meanwhile), so that the plug-ins' timers see the
        audio pass as in a DAW; otherwise blocks are rendered as fast as they
        can be. Off by default. */
    void setRealTime (bool realTime);

    //==============================================================================
    /** Adds a track at the end; from the next block on its plug-in plays with the others. */
    Track& addTrack (const juce::String& name, std::unique_ptr<HostedPlugin> plugin, SignalSource source);
    Track& addTrack (const juce::String& name, std::unique_ptr<BuiltInPlugin> plugin, SignalSource source);

    /** Removes the track and destroys its plug-in, as when a user deletes it from the session. */
    void removeTrack (Track& track);

    /** Processes the track first from the next block on (a user moving it, or
        a host whose audio threads take the tracks in another order each cycle). */
    void moveTrackToFront (Track& track);

    //==============================================================================
    /** Renders one block on every track, in the order they were added (in pieces where the loop wraps). */
    void renderBlock();

    void renderBlocks (int numBlocks);

    /** Renders block after block, letting the host's message loop run briefly in
        between as a real-time host would, until condition() is true after a
        block or the time runs out. @returns condition(). */
    bool renderUntil (std::function<bool()> condition, int timeoutMs = 2000);

private:
    Track& setUp (Track& track);

    const double m_sampleRate;
    const int m_blockSize;
    const int m_numChannels;
    juce::int64 m_position = 0;
    juce::int64 m_processed = 0;
    juce::int64 m_loopStart = 0, m_loopEnd = 0;
    bool m_playing = true;
    bool m_realTime = false;
    double m_lastBlockStartMs = 0.0, m_lastBlockEndMs = 0.0; // real time
    juce::int64 m_renderedBlocks = 0;
    std::list<Track> m_tracks; // stable addresses

    JUCE_DECLARE_NON_COPYABLE (Session)
};

} // namespace zu::host

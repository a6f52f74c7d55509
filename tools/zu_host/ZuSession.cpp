#include "ZuSession.h"

#include <algorithm>

namespace zu::host
{

Track::Track (juce::String name, std::unique_ptr<HostedPlugin> plugin, SignalSource source, juce::int64 startPosition)
    : Track (std::move (name), std::move (plugin), nullptr, std::move (source), startPosition)
{
}

Track::Track (juce::String name, std::unique_ptr<BuiltInPlugin> plugin, SignalSource source, juce::int64 startPosition)
    : Track (std::move (name), nullptr, std::move (plugin), std::move (source), startPosition)
{
}

Track::Track (juce::String name, std::unique_ptr<HostedPlugin> hosted, std::unique_ptr<BuiltInPlugin> builtIn, SignalSource source, juce::int64 startPosition)
    : m_name (std::move (name)),
      m_hosted (std::move (hosted)),
      m_builtIn (std::move (builtIn)),
      m_processor (m_hosted != nullptr ? m_hosted->instance.get() : m_builtIn != nullptr ? m_builtIn->processor.get()
                                                                                         : nullptr),
      m_playHead (m_hosted != nullptr ? m_hosted->playHead.get() : m_builtIn != nullptr ? m_builtIn->playHead.get()
                                                                                        : nullptr),
      m_source (std::move (source)),
      m_startPosition (startPosition)
{
    jassert (m_processor != nullptr && m_playHead != nullptr);
}

HostedPlugin& Track::getPlugin()
{
    jassert (m_hosted != nullptr); // a built-in processor: use getProcessor()
    return *m_hosted;
}

bool Track::recordTo (const juce::File& inputFile, const juce::File& outputFile, double sampleRate, juce::String& error)
{
    const int numChannels = m_processor->getTotalNumOutputChannels();
    if (inputFile != juce::File() && ! m_inputRecorder.open (inputFile, sampleRate, numChannels, error))
        return false;

    return outputFile == juce::File() || m_outputRecorder.open (outputFile, sampleRate, numChannels, error);
}

void Track::render (juce::int64 position, bool playing, int offset, int numSamples)
{
    const int numChannels = m_input.getNumChannels();
    juce::AudioBuffer<float> input (m_input.getArrayOfWritePointers(), numChannels, offset, numSamples);
    juce::AudioBuffer<float> output (m_output.getArrayOfWritePointers(), numChannels, offset, numSamples);

    if (m_source)
        m_source (input, position);
    else
        input.clear();

    for (int c = 0; c < numChannels; ++c)
        output.copyFrom (c, 0, input, c, 0, numSamples);

    m_playHead->setPlaying (playing);
    m_playHead->setPosition (position);
    juce::MidiBuffer midi;
    m_processor->processBlock (output, midi);
    m_playHead->advance (numSamples);

    m_inputRecorder.write (input);
    m_outputRecorder.write (output);
}

//==============================================================================
Session::Session (double sampleRate, int blockSize, int numChannels)
    : m_sampleRate (sampleRate),
      m_blockSize (blockSize),
      m_numChannels (numChannels)
{
}

Session::~Session()
{
    // The last track first, as a host closes its session.
    while (! m_tracks.empty())
        m_tracks.pop_back();
}

Track& Session::addTrack (const juce::String& name, std::unique_ptr<HostedPlugin> plugin, SignalSource source)
{
    return setUp (m_tracks.emplace_back (name, std::move (plugin), std::move (source), m_position));
}

Track& Session::addTrack (const juce::String& name, std::unique_ptr<BuiltInPlugin> plugin, SignalSource source)
{
    return setUp (m_tracks.emplace_back (name, std::move (plugin), std::move (source), m_position));
}

Track& Session::setUp (Track& track)
{
    const int channels = juce::jmax (m_numChannels,
                                     track.m_processor->getTotalNumInputChannels(),
                                     track.m_processor->getTotalNumOutputChannels());
    track.m_input.setSize (channels, m_blockSize);
    track.m_output.setSize (channels, m_blockSize);
    track.m_input.clear();
    track.m_output.clear();
    track.m_playHead->setPosition (m_position);
    track.m_playHead->setLoop (m_loopStart, m_loopEnd);
    return track;
}

void Session::removeTrack (Track& track)
{
    m_tracks.remove_if ([&] (const Track& t) { return &t == &track; });
}

void Session::moveTrackToFront (Track& track)
{
    const auto it = std::find_if (m_tracks.begin(), m_tracks.end(), [&] (const Track& t) { return &t == &track; });
    if (it != m_tracks.end())
        m_tracks.splice (m_tracks.begin(), m_tracks, it);
}

void Session::setLoop (juce::int64 start, juce::int64 end)
{
    m_loopStart = start;
    m_loopEnd = juce::jmax (start, end);
    for (auto& track : m_tracks)
        track.m_playHead->setLoop (m_loopStart, m_loopEnd);
}

void Session::setRealTime (bool realTime)
{
    m_realTime = realTime;
    m_lastBlockStartMs = m_lastBlockEndMs = juce::Time::getMillisecondCounterHiRes() - 1000.0 * m_blockSize / m_sampleRate;
}

void Session::renderBlock()
{
    if (m_realTime)
    {
        // A block starts one block's time after the last one started, and
        // three quarters of that after it ended at the soonest: a late block
        // delays the ones after it rather than letting them run back to back
        // to catch up, so that the cycles stay apart on the clock as an
        // engine's do (the hub tells cycles apart by it).
        const double blockMs = 1000.0 * m_blockSize / m_sampleRate;
        const double dueMs = juce::jmax (m_lastBlockStartMs + blockMs, m_lastBlockEndMs + blockMs * 0.75);
        auto now = juce::Time::getMillisecondCounterHiRes();
        for (; now < dueMs; now = juce::Time::getMillisecondCounterHiRes())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, (int) (dueMs - now)));
        m_lastBlockStartMs = now;
    }

    ++m_renderedBlocks;

    // A loop that the transport is past (or that it enters at its end) starts over.
    const bool looping = m_playing && isLooping();
    if (looping && m_position >= m_loopEnd)
        m_position = m_loopStart;

    for (int done = 0; done < m_blockSize;)
    {
        const int piece = looping && m_position < m_loopEnd ? (int) juce::jmin ((juce::int64) (m_blockSize - done), m_loopEnd - m_position)
                                                            : m_blockSize - done;
        for (auto& track : m_tracks)
            track.render (m_position, m_playing, done, piece);

        done += piece;
        m_processed += piece;
        if (m_playing)
            m_position += piece;
        if (looping && m_position >= m_loopEnd)
            m_position = m_loopStart;
    }

    if (m_realTime)
        m_lastBlockEndMs = juce::Time::getMillisecondCounterHiRes();
}

void Session::renderBlocks (int numBlocks)
{
    for (int i = 0; i < numBlocks; ++i)
        renderBlock();
}

bool Session::renderUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        renderBlock();
        if (condition())
            return true;

        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}

} // namespace zu::host

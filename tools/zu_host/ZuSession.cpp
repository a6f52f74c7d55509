#include "ZuSession.h"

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

void Track::render (juce::int64 position, bool playing)
{
    if (m_source)
        m_source (m_input, position);
    else
        m_input.clear();

    m_output.makeCopyOf (m_input, true);

    m_playHead->setPlaying (playing);
    m_playHead->setPosition (position);
    juce::MidiBuffer midi;
    m_processor->processBlock (m_output, midi);
    m_playHead->advance (m_output.getNumSamples());

    m_inputRecorder.write (m_input);
    m_outputRecorder.write (m_output);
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
    return track;
}

void Session::removeTrack (Track& track)
{
    m_tracks.remove_if ([&] (const Track& t) { return &t == &track; });
}

void Session::setRealTime (bool realTime)
{
    m_realTime = realTime;
    m_clockStartMs = juce::Time::getMillisecondCounterHiRes();
    m_clockStartBlock = m_renderedBlocks;
}

void Session::renderBlock()
{
    if (m_realTime)
    {
        const double blockMs = 1000.0 * m_blockSize / m_sampleRate;
        const double dueMs = m_clockStartMs + (double) (m_renderedBlocks - m_clockStartBlock) * blockMs;
        for (auto now = juce::Time::getMillisecondCounterHiRes(); now < dueMs; now = juce::Time::getMillisecondCounterHiRes())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, (int) (dueMs - now)));
    }

    ++m_renderedBlocks;
    for (auto& track : m_tracks)
        track.render (m_position, m_playing);

    if (m_playing)
        m_position += m_blockSize;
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

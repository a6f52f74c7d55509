#include "ZuSession.h"

namespace zu::host
{

Track::Track (juce::String name, std::unique_ptr<HostedPlugin> plugin, SignalSource source, juce::int64 startPosition)
    : m_name (std::move (name)),
      m_plugin (std::move (plugin)),
      m_source (std::move (source)),
      m_startPosition (startPosition)
{
    jassert (m_plugin != nullptr);
}

bool Track::recordTo (const juce::File& inputFile, const juce::File& outputFile, double sampleRate, juce::String& error)
{
    const int numChannels = m_plugin->instance->getTotalNumOutputChannels();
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

    auto& playHead = *m_plugin->playHead;
    playHead.setPlaying (playing);
    playHead.setPosition (position);
    PluginHost::process (*m_plugin, m_output);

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
    auto& track = m_tracks.emplace_back (name, std::move (plugin), std::move (source), m_position);
    const int channels = juce::jmax (m_numChannels,
                                     track.m_plugin->instance->getTotalNumInputChannels(),
                                     track.m_plugin->instance->getTotalNumOutputChannels());
    track.m_input.setSize (channels, m_blockSize);
    track.m_output.setSize (channels, m_blockSize);
    track.m_input.clear();
    track.m_output.clear();
    track.m_plugin->playHead->setPosition (m_position);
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

#pragma once

#include "ZuManualPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zu::host
{

/** One plug-in loaded from a VST3 bundle, with the play head the host gives it. */
struct HostedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<ManualPlayHead> playHead;
};

/** Loads VST3 bundles by path into this process and drives them block by
    block, as a host's audio thread would (but on the calling thread).

    Call everything on the message thread (the thread that created the
    ScopedJuceInitialiser_GUI). Several bundles may be loaded at once; each
    plug-in library keeps its own copy of JUCE.
*/
class PluginHost
{
public:
    PluginHost();
    ~PluginHost();

    /** Loads the first plug-in class of the bundle, prepared for this rate and
        block size with the given main-bus channel counts (0 keeps the plug-in's
        default layout). @returns nullptr and sets error on failure. */
    std::unique_ptr<HostedPlugin> load (const juce::File& bundle,
                                        double sampleRate,
                                        int blockSize,
                                        juce::String& error,
                                        int numChannels = 2);

    /** Runs one block through the plug-in, then advances its play head. */
    static void process (HostedPlugin& plugin, juce::AudioBuffer<float>& buffer);

    /** The plug-in's state as the host would store it in a session. */
    static juce::MemoryBlock getState (HostedPlugin& plugin);

    /** Finds a parameter by name (exact), nullptr when none. */
    static juce::AudioProcessorParameter* findParameter (HostedPlugin& plugin, const juce::String& name);

    /** Repeats pump() until condition() is true or the time runs out; for
        effects that a plug-in's own timers bring about. @returns condition(). */
    static bool waitUntil (std::function<bool()> condition, int timeoutMs = 2000);

private:
    juce::VST3PluginFormat m_format;

    JUCE_DECLARE_NON_COPYABLE (PluginHost)
};

} // namespace zu::host

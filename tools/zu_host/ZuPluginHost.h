#pragma once

#include "ZuManualPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zu::host
{

/** One plug-in loaded from a VST3 bundle, with the play head the host gives it.
    Destroying it releases the plug-in's resources and then the plug-in. */
struct HostedPlugin
{
    ~HostedPlugin();

    juce::PluginDescription description;
    std::unique_ptr<ManualPlayHead> playHead; // outlives the instance that points to it
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** A product's processor class built into this program and played as a
    plug-in, with the play head the host gives it: for what no VST3 host can
    reach in a bundle (controls a product keeps from hosts). It shares the hub
    with the bundles of this process, as it loads the hub library from the
    same place. Destroying it releases the processor's resources and then the
    processor. */
struct BuiltInPlugin
{
    ~BuiltInPlugin();

    std::unique_ptr<ManualPlayHead> playHead; // outlives the processor that points to it
    std::unique_ptr<juce::AudioProcessor> processor;
};

/** Loads VST3 bundles by path into this process and drives them block by
    block, as a host's audio thread would (but on the calling thread).

    Call everything on the message thread (the thread that created the
    ScopedJuceInitialiser_GUI). Several bundles may be loaded at once; each
    plug-in library keeps its own copy of JUCE and, until an editor attaches
    to the host, runs its timers on a message thread of its own: wait for
    what they do with waitUntil().
*/
class PluginHost
{
public:
    PluginHost();
    ~PluginHost();

    /** Loads the first plug-in class of the bundle, prepared for this rate and
        block size with the given main-bus channel counts (0 keeps the plug-in's
        default layout). Its play head stands at 0, playing.
        @returns nullptr and sets error on failure. */
    std::unique_ptr<HostedPlugin> load (const juce::File& bundle,
                                        double sampleRate,
                                        int blockSize,
                                        juce::String& error,
                                        int numChannels = 2);

    /** Prepares a processor built into this program the way load() prepares a
        bundle's: the given main-bus channel counts (0 keeps its default
        layout), this rate and block size, its play head at 0, playing.
        @returns nullptr and sets error on failure. */
    static std::unique_ptr<BuiltInPlugin> prepare (std::unique_ptr<juce::AudioProcessor> processor,
                                                   double sampleRate,
                                                   int blockSize,
                                                   juce::String& error,
                                                   int numChannels = 2);

    /** Runs one block through the plug-in, then advances its play head. */
    static void process (HostedPlugin& plugin, juce::AudioBuffer<float>& buffer);

    //==============================================================================
    /** The plug-in's state as the host would store it in a session. */
    static juce::MemoryBlock getState (HostedPlugin& plugin);

    /** Gives the plug-in a state that getState() returned (of this or an earlier instance). */
    static void setState (HostedPlugin& plugin, const juce::MemoryBlock& state);

    /** The plug-in's own part of a state that getState() returned, as XML, when the
        plug-in writes it in JUCE's binary XML form; nullptr otherwise. */
    static std::unique_ptr<juce::XmlElement> getPluginStateXml (const juce::MemoryBlock& state);

    //==============================================================================
    /** Finds a parameter by its name as the host shows it (exact), nullptr when none. */
    static juce::AudioProcessorParameter* findParameter (HostedPlugin& plugin, const juce::String& name);

    /** Moves a parameter the way a user does in the host's own controls: one
        gesture around the new value (0..1). The plug-in takes it at the start of
        its next block while the transport plays. @returns false when there is no
        parameter of that name. */
    static bool setParameter (HostedPlugin& plugin, const juce::String& name, float value);

    /** The value (0..1) the host last heard for the parameter; -1 when there is none. */
    static float getParameter (HostedPlugin& plugin, const juce::String& name);

    /** The parameter's value as the plug-in writes it; empty when there is none. */
    static juce::String getParameterText (HostedPlugin& plugin, const juce::String& name);

    //==============================================================================
    /** Lets the host's message loop run until condition() is true or the time
        runs out; for effects that a plug-in's own timers bring about.
        @returns condition(). */
    static bool waitUntil (std::function<bool()> condition, int timeoutMs = 2000);

private:
    /** Gives both main buses numChannels (0: unchanged), the play head and the
        rate, then prepares the processor. @returns false and sets error on failure. */
    static bool start (juce::AudioProcessor& processor, ManualPlayHead& playHead, double sampleRate, int blockSize, int numChannels, juce::String& error);

    juce::VST3PluginFormat m_format;

    JUCE_DECLARE_NON_COPYABLE (PluginHost)
};

} // namespace zu::host

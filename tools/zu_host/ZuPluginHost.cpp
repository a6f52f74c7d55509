#include "ZuPluginHost.h"

namespace zu::host
{

HostedPlugin::~HostedPlugin()
{
    if (instance != nullptr)
        instance->releaseResources();

    instance.reset();
}

BuiltInPlugin::~BuiltInPlugin()
{
    if (processor != nullptr)
        processor->releaseResources();

    processor.reset();
}

//==============================================================================
PluginHost::PluginHost() = default;
PluginHost::~PluginHost() = default;

std::unique_ptr<HostedPlugin> PluginHost::load (const juce::File& bundle,
                                                double sampleRate,
                                                int blockSize,
                                                juce::String& error,
                                                int numChannels)
{
    error.clear();
    if (! bundle.exists())
    {
        error = "no such bundle: " + bundle.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    m_format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST3 plug-in class in " + bundle.getFullPathName();
        return nullptr;
    }

    auto hosted = std::make_unique<HostedPlugin>();
    hosted->description = *found.getFirst();
    hosted->instance = m_format.createInstanceFromDescription (hosted->description, sampleRate, blockSize, error);
    if (hosted->instance == nullptr)
    {
        if (error.isEmpty())
            error = "the plug-in could not be created";
        return nullptr;
    }

    hosted->playHead = std::make_unique<ManualPlayHead>();
    if (! start (*hosted->instance, *hosted->playHead, sampleRate, blockSize, numChannels, error))
        return nullptr;

    return hosted;
}

std::unique_ptr<BuiltInPlugin> PluginHost::prepare (std::unique_ptr<juce::AudioProcessor> processor,
                                                    double sampleRate,
                                                    int blockSize,
                                                    juce::String& error,
                                                    int numChannels)
{
    error.clear();
    if (processor == nullptr)
    {
        error = "no processor";
        return nullptr;
    }

    auto builtIn = std::make_unique<BuiltInPlugin>();
    builtIn->playHead = std::make_unique<ManualPlayHead>();
    builtIn->processor = std::move (processor);
    if (! start (*builtIn->processor, *builtIn->playHead, sampleRate, blockSize, numChannels, error))
        return nullptr;

    return builtIn;
}

bool PluginHost::start (juce::AudioProcessor& processor, ManualPlayHead& playHead, double sampleRate, int blockSize, int numChannels, juce::String& error)
{
    if (numChannels > 0)
    {
        auto layout = processor.getBusesLayout();
        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        if (! layout.inputBuses.isEmpty())
            layout.inputBuses.getReference (0) = set;
        if (! layout.outputBuses.isEmpty())
            layout.outputBuses.getReference (0) = set;

        if (! processor.setBusesLayout (layout))
        {
            error = "the plug-in refuses " + juce::String (numChannels) + " channels";
            return false;
        }
    }

    playHead.setSampleRate (sampleRate);
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    return true;
}

void PluginHost::process (HostedPlugin& plugin, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    plugin.instance->processBlock (buffer, midi);
    plugin.playHead->advance (buffer.getNumSamples());
}

juce::MemoryBlock PluginHost::getState (HostedPlugin& plugin)
{
    juce::MemoryBlock state;
    plugin.instance->getStateInformation (state);
    return state;
}

void PluginHost::setState (HostedPlugin& plugin, const juce::MemoryBlock& state)
{
    plugin.instance->setStateInformation (state.getData(), (int) state.getSize());
}

std::unique_ptr<juce::XmlElement> PluginHost::getPluginStateXml (const juce::MemoryBlock& state)
{
    // JUCE's VST3 hosting keeps the component's and the controller's states as
    // base-64 text in one XML element; the component's state is the plug-in's.
    auto hostState = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    auto* component = hostState != nullptr ? hostState->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        return nullptr;

    juce::MemoryBlock pluginState;
    if (! pluginState.fromBase64Encoding (component->getAllSubText()))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());
}

juce::AudioProcessorParameter* PluginHost::findParameter (HostedPlugin& plugin, const juce::String& name)
{
    for (auto* p : plugin.instance->getParameters())
        if (p->getName (256) == name)
            return p;

    return nullptr;
}

bool PluginHost::setParameter (HostedPlugin& plugin, const juce::String& name, float value)
{
    auto* parameter = findParameter (plugin, name);
    if (parameter == nullptr)
        return false;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
    return true;
}

float PluginHost::getParameter (HostedPlugin& plugin, const juce::String& name)
{
    auto* parameter = findParameter (plugin, name);
    return parameter != nullptr ? parameter->getValue() : -1.0f;
}

juce::String PluginHost::getParameterText (HostedPlugin& plugin, const juce::String& name)
{
    auto* parameter = findParameter (plugin, name);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
}

bool PluginHost::waitUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();

        // Lets the host's own message loop deliver what the plug-ins posted.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

} // namespace zu::host

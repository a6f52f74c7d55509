#include "ZuAaxDescription.h"

#include "ZuAaxStems.h"
#include "ZuJuceAvidPlugIdGenerator.h"

#include "AAX_VCollection.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace zu::aax
{

namespace
{
// Context fields, in the order the process procedure reads them.
enum Field : int32_t
{
    fieldAudioIn = 0,
    fieldAudioOut = 1,
    fieldBufferLength = 2,
    fieldBypass = 3,
    fieldInstance = 4,
    fieldPrepared = 5,
    fieldSideChain = 6,
    fieldMeters = 7
};

enum Property : int32_t
{
    propManufacturerCode = 11,
    propProductCode = 12,
    propPlugInIdNative = 13,
    propPlugInIdSecond = 14,
    propInputStem = 51,
    propOutputStem = 52,
    propFlag60 = 60,
    propFlag110 = 110,
    propFlag115 = 115,
    propSideChain = 116,
    propMeterType = 200,
    propMeterOrientation = 201,
    propFlag304 = 304,
    propFlag352 = 352
};

enum CreationSelector : int32_t
{
    selectorEffectParameters = 0,
    selectorGui = 1,
    selectorHostProcessor = 3
};

constexpr uint32_t firstMeterId = fourCharCode ("Metr");
constexpr int maxOutputBuses = 16;

using BusesLayout = juce::AudioProcessor::BusesLayout;

juce::AudioChannelSet mainLayout (const juce::Array<juce::AudioChannelSet>& buses)
{
    return buses.isEmpty() ? juce::AudioChannelSet::disabled() : buses.getReference (0);
}

int32_t meterType (int category)
{
    switch (category)
    {
        case juce::AudioProcessorParameter::inputMeter:
            return 0;
        case juce::AudioProcessorParameter::outputMeter:
            return 1;
        case juce::AudioProcessorParameter::compressorLimiterGainReductionMeter:
            return 2;
        case juce::AudioProcessorParameter::expanderGateGainReductionMeter:
            return 3;
        case juce::AudioProcessorParameter::analysisMeter:
            return 4;
        default:
            return 5;
    }
}

int32_t auxiliaryStem (int channels)
{
    static constexpr int32_t byChannels[] { 0, 0x1, 0x10002, 0x20003, 0x40004, 0x50005, 0x60006, 0xB0007, 0xC0008, 0x140009, 0xD000A };
    return channels > 0 && channels < (int) std::size (byChannels) ? byChannels[channels] : 0;
}

bool supports (juce::AudioProcessor& processor, bool isInput, int bus, const juce::AudioChannelSet& set, BusesLayout& current)
{
    return processor.getBus (isInput, bus)->isLayoutSupported (set, &current);
}

/** What both the side-chain and the auxiliary-output searches ask before
    they trust current: the mains still hold and the side chain is mono or off. */
bool mainsStillHold (juce::AudioProcessor& processor, const juce::AudioChannelSet& in, const juce::AudioChannelSet& out, BusesLayout& current)
{
    const int numIns = processor.getBusCount (true);
    const int numOuts = processor.getBusCount (false);
    if (numIns > 0 && ! supports (processor, true, 0, in, current))
        return false;
    if (numOuts > 0 && ! supports (processor, false, 0, out, current))
        return false;
    if (mainLayout (current.inputBuses) != in)
        return false;
    if (numOuts > 0 && mainLayout (current.outputBuses) != out)
        return false;
    if (numIns >= 2)
    {
        const auto& sideChain = current.inputBuses.getReference (1);
        if (sideChain != juce::AudioChannelSet::mono() && ! sideChain.isDisabled())
            return false;
    }
    return true;
}
} // namespace

//==============================================================================
AAX_Result describeEffects (AAX_VCollection& collection, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks)
{
    const juce::ScopedJuceInitialiser_GUI juceHold;

    auto* descriptor = collection.NewDescriptor();
    if (descriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    describeEffect (*descriptor, identity, callbacks);

    // The first refusal is the answer; the rest is still handed over.
    AAX_Result result = collection.AddEffect (identity.effectId, descriptor);
    const auto keepFirst = [&result] (AAX_Result next) {
        if (result == AAX_SUCCESS)
            result = next;
    };
    keepFirst (collection.SetManufacturerName (identity.manufacturerName));
    keepFirst (collection.AddPackageName (identity.name));
    keepFirst (collection.AddPackageName (identity.name));
    keepFirst (collection.SetPackageVersion (identity.packageVersion));
    return result;
}

void describeEffect (AAX_VEffectDescriptor& descriptor, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks)
{
    const std::unique_ptr<juce::AudioProcessor> processor (identity.createProcessor (6));
    if (processor == nullptr)
        return;

    const int numIns = processor->getBusCount (true);
    const int numOuts = processor->getBusCount (false);

    descriptor.AddName (identity.name);
    descriptor.AddName (identity.name);
    descriptor.AddCategory (0);

    const int32_t meters = describeMeters (*processor, descriptor);

    for (const auto& [procedure, selector] : { std::pair (callbacks.createGui, selectorGui),
                                               std::pair (callbacks.createEffectParameters, selectorEffectParameters),
                                               std::pair (callbacks.createHostProcessor, selectorHostProcessor) })
        if (procedure != nullptr)
            descriptor.AddProcPtr (procedure, selector);

    const auto formats = [] (int numBuses) {
        return numBuses > 0 ? std::vector<int32_t> (supportedStemFormats.begin(), supportedStemFormats.end())
                            : std::vector<int32_t> { stemNone };
    };

    int32_t index = 0;
    for (const int32_t inStem : formats (numIns))
    {
        for (const int32_t outStem : formats (numOuts))
        {
            BusesLayout full;
            if (! fullLayoutForStems (*processor, channelSetFromStem (inStem), channelSetFromStem (outStem), full))
                continue;

            auto* component = descriptor.NewComponentDescriptor();
            if (component == nullptr)
                continue;

            // A component the host refused a stem format for stays out, but
            // keeps its number so that the plug-in IDs after it do not move.
            if (describeComponent (*component, index, full, *processor, meters, identity, callbacks))
                descriptor.AddComponent (component);
            ++index;
        }
    }
}

int32_t describeMeters (juce::AudioProcessor& processor, AAX_VEffectDescriptor& descriptor)
{
    int32_t described = 0;
    const auto& parameters = processor.getParameters();
    for (auto* parameter : parameters)
    {
        const int category = (int) parameter->getCategory();
        if ((category >> 16) != 2)
            continue;

        auto* properties = descriptor.NewPropertyMap();
        if (properties == nullptr)
            continue;

        properties->AddProperty (propMeterType, meterType (category));
        properties->AddProperty (propMeterOrientation, 1);
        descriptor.AddMeterDescription (firstMeterId + (uint32_t) described, parameter->getName (1024).toRawUTF8(), properties);
        ++described;
    }
    return described;
}

bool describeComponent (AAX_VComponentDescriptor& component, int32_t index, const BusesLayout& full, juce::AudioProcessor& processor, int32_t meters, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks)
{
    const int32_t inStem = stemFromChannelSet (ChannelLayout::fromAudioChannelSet (mainLayout (full.inputBuses)), false);
    const int32_t outStem = stemFromChannelSet (ChannelLayout::fromAudioChannelSet (mainLayout (full.outputBuses)), false);

    component.AddAudioIn (fieldAudioIn);
    component.AddAudioOut (fieldAudioOut);
    component.AddAudioBufferLength (fieldBufferLength);
    component.AddDataInPort (fieldBypass, 4, 1);
    component.AddPrivateData (fieldInstance, 8, 0);
    component.AddPrivateData (fieldPrepared, 4, 0);

    if (meters > 0)
    {
        std::vector<uint32_t> meterIds;
        for (int32_t i = 0; i < meters; ++i)
            meterIds.push_back (firstMeterId + (uint32_t) i);
        component.AddMeters (fieldMeters, meterIds.data(), (uint32_t) meters);
    }

    auto* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return true;

    properties->AddProperty (propManufacturerCode, (int32_t) identity.manufacturerCode);
    properties->AddProperty (propProductCode, (int32_t) identity.productCode);
    properties->AddProperty (propFlag60, 1);
    if (identity.productFlagProperty != 0)
        properties->AddProperty (identity.productFlagProperty, 1);
    properties->AddProperty (propFlag115, 1);
    properties->AddProperty (propFlag110, 0);

    if (properties->AddProperty (propInputStem, inStem) != AAX_SUCCESS)
    {
        juce::Logger::writeToLog ("Error: Input stem format invalid");
        return false;
    }
    if (properties->AddProperty (propOutputStem, outStem) != AAX_SUCCESS)
    {
        juce::Logger::writeToLog ("Error: Output stem format invalid");
        return false;
    }

    properties->AddProperty (propFlag352, 1);
    properties->AddProperty (propPlugInIdNative, (int32_t) nextPlugInId (identity.productCode + (uint32_t) index));
    properties->AddProperty (propPlugInIdSecond, (int32_t) nextPlugInId (identity.secondPlugInIdBase + (uint32_t) index));
    properties->AddProperty (propFlag304, 1);

    if (full.inputBuses.size() > 1 && full.inputBuses.getReference (1) == juce::AudioChannelSet::mono())
    {
        component.AddSideChainIn (fieldSideChain);
        properties->AddProperty (propSideChain, 1);
    }

    const int lastAuxiliary = juce::jmin (full.outputBuses.size(), maxOutputBuses);
    for (int bus = 1; bus < lastAuxiliary; ++bus)
    {
        const int channels = full.outputBuses.getReference (bus).size();
        if (channels == 0)
            break;
        if (const int32_t stem = auxiliaryStem (channels); stem != 0)
            component.AddAuxOutputStem (0, stem, processor.getBus (false, bus)->getName().toRawUTF8());
    }

    if (callbacks.process != nullptr)
        component.AddProcessProc_Native (callbacks.process, properties, nullptr, nullptr, nullptr);
    return true;
}

//==============================================================================
bool fullLayoutForStems (juce::AudioProcessor& processor, const ChannelLayout& mainIn, const ChannelLayout& mainOut, BusesLayout& full)
{
    const auto in = mainIn.toAudioChannelSet();
    const auto out = mainOut.toAudioChannelSet();
    const int numIns = processor.getBusCount (true);
    const int numOuts = processor.getBusCount (false);

    BusesLayout current;
    for (int bus = 0; bus < numIns; ++bus)
        current.inputBuses.add (processor.getBus (true, bus)->getDefaultLayout());
    for (int bus = 0; bus < numOuts; ++bus)
        current.outputBuses.add (processor.getBus (false, bus)->getDefaultLayout());
    processor.checkBusesLayoutSupported (current);

    if (numIns > 0 && ! supports (processor, true, 0, in, current))
        return false;
    if (numOuts > 0 && ! supports (processor, false, 0, out, current))
        return false;
    if (numIns > 0 && current.inputBuses.getReference (0) != in)
        return false;

    bool found = false;
    {
        auto onlyMains = current;
        for (int bus = 1; bus < numIns; ++bus)
            onlyMains.inputBuses.getReference (bus) = juce::AudioChannelSet::disabled();
        for (int bus = 1; bus < numOuts; ++bus)
            onlyMains.outputBuses.getReference (bus) = juce::AudioChannelSet::disabled();
        if (processor.checkBusesLayoutSupported (onlyMains))
        {
            found = true;
            full = onlyMains;
        }
    }

    if (numIns >= 2)
    {
        if (! supports (processor, true, 1, juce::AudioChannelSet::mono(), current)
            && ! supports (processor, true, 1, juce::AudioChannelSet::disabled(), current))
            return found;
        for (int bus = 2; bus < numIns; ++bus)
            if (! supports (processor, true, bus, juce::AudioChannelSet::disabled(), current))
                return found;
        if (! mainsStillHold (processor, in, out, current))
            return found;
        for (int bus = 2; bus < numIns; ++bus)
            if (! current.inputBuses.getReference (bus).isDisabled())
                return found;

        if (current.inputBuses.getReference (1) == juce::AudioChannelSet::mono())
        {
            auto mainsAndSideChain = current;
            for (int bus = 1; bus < numOuts; ++bus)
                mainsAndSideChain.outputBuses.getReference (bus) = juce::AudioChannelSet::disabled();
            if (processor.checkBusesLayoutSupported (mainsAndSideChain))
            {
                found = true;
                full = mainsAndSideChain;
            }
        }
    }

    if (numOuts < 2)
        return found;

    const int m = juce::jmin (numOuts, maxOutputBuses);
    auto copy = current;
    for (int bus = 1; bus < numOuts; ++bus)
        copy.outputBuses.getReference (bus) = bus < m ? out : juce::AudioChannelSet::disabled();
    if (processor.checkBusesLayoutSupported (copy))
    {
        full = copy;
        return true;
    }

    for (int bus = 1; bus < m; ++bus)
        if (current.outputBuses.getReference (bus).isDisabled())
            return found;
    for (int bus = m; bus < numOuts; ++bus)
        if (! supports (processor, false, bus, juce::AudioChannelSet::disabled(), current))
            return found;
    if (! mainsStillHold (processor, in, out, current))
        return found;
    for (int bus = m; bus < numOuts; ++bus)
        if (! current.outputBuses.getReference (bus).isDisabled())
            return found;

    full = current;
    return true;
}

} // namespace zu::aax

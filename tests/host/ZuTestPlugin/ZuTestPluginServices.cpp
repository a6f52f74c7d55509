// The identity of the test plug-in.

#include "ZuTestPluginProcessor.h"

#include <core/product/ZuProductServices.h>
#include <core/processor/ZuWrapperType.h>

juce::AudioProcessor* createPlugInInstance (int wrapperType)
{
    return createPlugInInstanceOfType<ZuTestPluginProcessor> (wrapperType);
}

juce::String getProductName() { return "ZuTestPlugin"; }
juce::String getProductVersion() { return "1.2.3.4"; }

const juce::String& getProductKey()
{
    static const juce::String key ("ZuTestPlugin_1");
    return key;
}

juce::String getProductManualName() { return "ZuTestPlugin"; }
juce::String getProductMenuName() { return "ZuTestPlugin"; }
juce::String getProductUpdateCode() { return "ZuTestPlugin"; }
juce::String getProductFeedbackId() { return "ZuTestPlugin_1"; }

const char* getProductNamedResource (const char*, int& dataSizeInBytes)
{
    dataSizeInBytes = 0;
    return nullptr;
}

#include "VornProcessor.h"

#include <VornBinaryData.h>
#include <core/product/ZuProductServices.h>
#include <core/processor/ZuWrapperType.h>

// The identity the framework asks of this deliverable.

juce::AudioProcessor* createPlugInInstance (int wrapperType)
{
    return createPlugInInstanceOfType<VornProcessor> (wrapperType);
}

juce::String getProductName() { return "VornProcessor"; }
juce::String getProductVersion() { return "1.0.3.0"; }

const juce::String& getProductKey()
{
    static const juce::String key ("Vorn_1");
    return key;
}

juce::String getProductManualName() { return "VornProcessor"; }
juce::String getProductMenuName() { return "VornProcessor"; }
juce::String getProductUpdateCode() { return "Vorn"; }
juce::String getProductFeedbackId() { return "Vorn_1"; }

const char* getProductNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    return VornBinaryData::getNamedResource (resourceNameUTF8, dataSizeInBytes);
}

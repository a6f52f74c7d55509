#include "BrixelProcessor.h"

#include <BrixelBinaryData.h>
#include <core/product/ZuProductServices.h>
#include <core/processor/ZuWrapperType.h>

// The identity the framework asks of this deliverable.

juce::AudioProcessor* createPlugInInstance (int wrapperType)
{
    return createPlugInInstanceOfType<BrixelProcessor> (wrapperType);
}

juce::String getProductName() { return "Brixel"; }
juce::String getProductVersion() { return "1.3.1.0"; }

const juce::String& getProductKey()
{
    static const juce::String key ("Brixel_1");
    return key;
}

juce::String getProductManualName() { return "Brixel"; }
juce::String getProductMenuName() { return "Brixel"; }
juce::String getProductUpdateCode() { return "Brixel"; }
juce::String getProductFeedbackId() { return "Brixel_1"; }

const char* getProductNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    return BrixelBinaryData::getNamedResource (resourceNameUTF8, dataSizeInBytes);
}

#include "BrixelProcessor.h"

#include <BrixelBinaryData.h>
#include <core/ZuProductServices.h>
#include <core/ZuWrapperType.h>

// The identity the framework asks of this deliverable.

juce::AudioProcessor* createPlugInInstance (int wrapperType)
{
    // JUCE's AudioProcessor constructor reads the wrapper type of the next
    // instance from a thread-local; put it back so later instances start clean.
    struct WrapperTypeScope
    {
        explicit WrapperTypeScope (int type) { juce::AudioProcessor::setTypeOfNextNewPlugin (zu::juceWrapperTypeFromNumber (type)); }
        ~WrapperTypeScope() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    } scope (wrapperType);

    auto processor = std::make_unique<BrixelProcessor>();
    processor->startTimer (50);
    return processor.release();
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

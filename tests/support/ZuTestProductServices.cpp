// The identity of the product that framework test suites run as.

#include <core/ZuProductServices.h>

juce::AudioProcessor* createPlugInInstance (int) { return nullptr; }

juce::String getProductName() { return "ZuTestProduct"; }
juce::String getProductVersion() { return "1.2.3.4"; }

const juce::String& getProductKey()
{
    static const juce::String key ("ZuTest_1");
    return key;
}

juce::String getProductManualName() { return "ZuTestProduct"; }
juce::String getProductMenuName() { return "ZuTestProduct"; }
juce::String getProductUpdateCode() { return "ZuTest"; }
juce::String getProductFeedbackId() { return "ZuTest_1"; }

const char* getProductNamedResource (const char*, int& dataSizeInBytes)
{
    dataSizeInBytes = 0;
    return nullptr;
}

// The identity of the product that framework test suites run as.

#include <ZuTestFontSheets.h>
#include <core/product/ZuProductServices.h>

#include <cstring>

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

namespace
{
// A 4 x 6 PNG strip of three 2-pixel-high frames: red, green, blue.
// clang-format off
const unsigned char testStripPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x06, 0x08, 0x06, 0x00, 0x00, 0x00, 0xe4, 0x39, 0x3f,
    0x75, 0x00, 0x00, 0x00, 0x1b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x19, 0x33, 0x60, 0x08, 0x80, 0xc5, 0x90, 0x21, 0xa6, 0x00, 0xaa, 0x0e, 0x4c, 0x01, 0x00,
    0x6f, 0x75, 0x2f, 0xd1, 0x3c, 0xb2, 0x5c, 0x39, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82
};
// clang-format on
} // namespace

const char* getProductNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    if (resourceNameUTF8 != nullptr && std::strcmp (resourceNameUTF8, "ZuTestStrip_png") == 0)
    {
        dataSizeInBytes = (int) sizeof (testStripPng);
        return reinterpret_cast<const char*> (testStripPng);
    }

    // The framework's font sheets, as the products embed them.
    return ZuTestFontSheets::getNamedResource (resourceNameUTF8, dataSizeInBytes);
}

// The identity of the product that framework test suites run as.

#include "ZuTestProduct.h"
#include "ZuTestProcessor.h"

#include <ZuTestFontSheets.h>

#include <cstring>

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

const char* testProductResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    if (resourceNameUTF8 != nullptr && std::strcmp (resourceNameUTF8, "ZuTestStrip_png") == 0)
    {
        dataSizeInBytes = (int) sizeof (testStripPng);
        return reinterpret_cast<const char*> (testStripPng);
    }

    // The framework's font sheets, as the products embed them.
    return ZuTestFontSheets::getNamedResource (resourceNameUTF8, dataSizeInBytes);
}
} // namespace

namespace zu::test
{
const ZuProductInfo& testProduct()
{
    static const ZuProductInfo product {
        "ZuTestProduct", // name
        "1.2.3.4", // version
        "ZuTest_1", // key
        "ZuTestProduct", // manual name
        "ZuTestProduct", // menu name
        "ZuTest", // update code
        "ZuTest_1", // feedback id
        &testProductResource,
        nullptr, // builds no processor by itself
        ZuTestProcessor::commandIds // the ids of the processors made on it
    };
    return product;
}

namespace
{
// Linking the test product makes the program run as it from the start: code
// that reads resources before any processor exists (textures, image
// resources) finds the test product's.
const bool registered = (setProcessProduct (testProduct()), true);
} // namespace
} // namespace zu::test

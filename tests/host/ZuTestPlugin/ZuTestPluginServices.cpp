// The identity of the test plug-in.

#include "ZuTestPluginProcessor.h"

#include <core/product/ZuProductServices.h>

#include "ZuTestFontSheets.h"

const ZuProductInfo& getZuTestPluginProductInfo()
{
    static const ZuProductInfo product {
        "ZuTestPlugin", // name
        "1.2.3.4", // version
        "ZuTestPlugin_1", // key
        "ZuTestPlugin", // manual name
        "ZuTestPlugin", // menu name
        "ZuTestPlugin", // update code
        "ZuTestPlugin_1", // feedback id
        &ZuTestFontSheets::getNamedResource, // the framework's font sheets
        &createPlugInInstanceOfType<ZuTestPluginProcessor>,
        ZuTestPluginProcessor::commandIds
    };
    return product;
}

ZU_DEFINE_PRODUCT_SERVICES (getZuTestPluginProductInfo())

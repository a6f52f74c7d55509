#include "VornProductInfo.h"

#include "VornProcessor.h"

#include <VornBinaryData.h>

const ZuProductInfo& getVornProductInfo()
{
    static const ZuProductInfo product {
        "VornProcessor", // name
        "1.0.3.0", // version
        "Vorn_1", // key
        "VornProcessor", // manual name
        "VornProcessor", // menu name
        "Vorn", // update code
        "Vorn_1", // feedback id
        &VornBinaryData::getNamedResource,
        &createPlugInInstanceOfType<VornProcessor>
    };
    return product;
}

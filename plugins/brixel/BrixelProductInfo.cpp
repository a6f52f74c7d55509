#include "BrixelProductInfo.h"

#include "BrixelProcessor.h"

#include <BrixelBinaryData.h>

const ZuProductInfo& getBrixelProductInfo()
{
    static const ZuProductInfo product {
        "Brixel", // name
        "1.3.1.0", // version
        "Brixel_1", // key
        "Brixel", // manual name
        "Brixel", // menu name
        "Brixel", // update code
        "Brixel_1", // feedback id
        &BrixelBinaryData::getNamedResource,
        &createPlugInInstanceOfType<BrixelProcessor>
    };
    return product;
}

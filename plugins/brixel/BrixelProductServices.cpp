// The functions by which Brixel64 names itself to the host wrappers.

#include "BrixelProductInfo.h"

#include <core/product/ZuProductServices.h>

ZU_DEFINE_PRODUCT_SERVICES (getBrixelProductInfo())

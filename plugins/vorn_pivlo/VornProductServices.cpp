// The functions by which Pivlo64 names itself to the host wrappers.

#include "VornProductInfo.h"

#include <core/product/ZuProductServices.h>

ZU_DEFINE_PRODUCT_SERVICES (getVornProductInfo())

#pragma once

#include <core/product/ZuProductInfo.h>

/** Pivlo64's identity and services, as the framework takes them. Any thread. */
const ZuProductInfo& getVornProductInfo();

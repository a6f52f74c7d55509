#pragma once

#include <core/product/ZuProductInfo.h>

/** Brixel64's identity and services, as the framework takes them. Any thread. */
const ZuProductInfo& getBrixelProductInfo();

#pragma once

#include <core/product/ZuProductInfo.h>

namespace zu::test
{
/** The small product that framework suites run as ("ZuTestProduct", key
    "ZuTest_1"; a 4 x 6 test strip "ZuTestStrip_png" and the framework's font
    sheets as resources). A program that links it runs as it from its start:
    it is the process's product. Any thread. */
const ZuProductInfo& testProduct();
} // namespace zu::test

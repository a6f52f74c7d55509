#pragma once

#include "ZuAaxHostObject.h"

/** The host's page-table factory, in versions 1 and 2 as chosen: each
    operation records its argument and the table it was handed.

    Threads: any.
*/
class ZuAaxHostPageTableFactory : public ZuAaxHostObject<AAX_IACFPageTableFactory_V2>
{
public:
    ZuAaxHostPageTableFactory (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::pageTableFactoryV1, zu::aax::uid::pageTableFactoryV2 })
    {
    }

    AAX_Result Op01 (zu::aax::Opaque a, IACFUnknown* table) override { return call (1, 1, a, table); }
    AAX_Result Op02 (zu::aax::Opaque a, IACFUnknown* table) override { return call (1, 2, a, table); }
    AAX_Result Op03 (zu::aax::Opaque a, IACFUnknown* table) override { return call (2, 3, a, table); }
    AAX_Result Op04 (zu::aax::Opaque a, IACFUnknown* table) override { return call (2, 4, a, table); }
};

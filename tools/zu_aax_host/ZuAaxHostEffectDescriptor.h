#pragma once

#include "ZuAaxHostObject.h"

/** The host's description of one effect, in versions 1 and 2 as chosen:
    every call is recorded.

    Threads: any.
*/
class ZuAaxHostEffectDescriptor : public ZuAaxHostObject<AAX_IACFEffectDescriptor_V2>
{
public:
    ZuAaxHostEffectDescriptor (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::effectDescriptorV1, zu::aax::uid::effectDescriptorV2 })
    {
    }

    AAX_Result AddComponent (IACFUnknown* component) override { return call (1, 1, component); }
    AAX_Result AddName (const char* name) override { return call (1, 2, name); }
    AAX_Result AddCategory (uint32_t category) override { return call (1, 3, category); }
    AAX_Result Op04 (zu::aax::Opaque a) override { return call (1, 4, a); }
    AAX_Result AddProcPtr (zu::aax::ProcPtr procedure, int32_t kind) override { return call (1, 5, procedure, kind); }
    AAX_Result SetProperties (IACFUnknown* properties) override { return call (1, 6, properties); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }
    AAX_Result AddMeterDescription (uint32_t meterId, const char* name, IACFUnknown* properties) override { return call (1, 8, meterId, name, properties); }
    AAX_Result Op09 (zu::aax::Opaque a) override { return call (2, 9, a); }
};

#pragma once

#include "ZuAaxHostObject.h"

#include <map>
#include <mutex>

/** The host's description of one effect, in versions 1 and 2 as chosen:
    every call is recorded; the creation procedures are kept by kind.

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
    AAX_Result AddProcPtr (zu::aax::ProcPtr procedure, int32_t kind) override
    {
        {
            const std::lock_guard<std::mutex> lock (m_procsLock);
            m_procs[kind] = procedure;
        }
        return call (1, 5, procedure, kind);
    }
    AAX_Result SetProperties (IACFUnknown* properties) override { return call (1, 6, properties); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }
    AAX_Result AddMeterDescription (uint32_t meterId, const char* name, IACFUnknown* properties) override { return call (1, 8, meterId, name, properties); }
    AAX_Result Op09 (zu::aax::Opaque a) override { return call (2, 9, a); }

    /** The creation procedure of this kind (0 effect parameters, 1 GUI, 3 host processor), or null. */
    zu::aax::ProcPtr procedure (int32_t kind) const
    {
        const std::lock_guard<std::mutex> lock (m_procsLock);
        const auto found = m_procs.find (kind);
        return found != m_procs.end() ? found->second : nullptr;
    }

private:
    mutable std::mutex m_procsLock;
    std::map<int32_t, zu::aax::ProcPtr> m_procs;
};

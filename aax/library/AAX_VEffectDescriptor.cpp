/*
 * Builds the host's effect descriptor through its component factory, queries version 2 from that
 * descriptor, and keeps every component descriptor and property map it makes until it is
 * destroyed. Forwarded wrapper arguments reach the host as their host objects, a null wrapper as
 * null. Version 1 operations answer AAX_ERROR_NULL_OBJECT without a descriptor, Slot11 answers
 * AAX_ERROR_UNIMPLEMENTED without version 2.
 */
#include "AAX_VEffectDescriptor.h"

#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"

namespace uid = zu::aax::uid;
using zu::aax::Opaque;

namespace
{
// A null map turns into a null host object instead of being dereferenced.
IACFUnknown* hostObjectOf (const AAX_VPropertyMap* map) { return map != nullptr ? map->GetIUnknown() : nullptr; }
} // namespace

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* hostUnknown)
{
    // Kept even when the factory is missing, so new components and maps still receive the host.
    m_hostUnknown.assign (hostUnknown);

    ZuAaxRef<IACFComponentFactory> factory;
    // No factory: both descriptor fields stay empty and every forward answers its default.
    if (factory.query (hostUnknown, uid::componentFactory) != AAX_SUCCESS)
        return;

    // Version 2 is asked of the descriptor just made, not of the host, and only when creation
    // succeeded.
    if (m_descriptor.create (factory.get(), uid::effectDescriptorComponent, uid::effectDescriptorV1) == AAX_SUCCESS && m_descriptor)
        m_descriptorV2.query (m_descriptor.get(), uid::effectDescriptorV2);
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor() = default;

AAX_VComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    // The vector owns the component; the returned pointer stays valid while this object lives,
    // since growing the vector moves only the unique_ptr.
    m_components.push_back (std::make_unique<AAX_VComponentDescriptor> (m_hostUnknown.get()));
    return m_components.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_VComponentDescriptor* component)
{
    // A component whose own host object was never made passes null to the host.
    return m_descriptor ? m_descriptor->AddComponent (component != nullptr ? component->GetIUnknown() : nullptr) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddName (const char* name) { return m_descriptor ? m_descriptor->AddName (name) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t category) { return m_descriptor ? m_descriptor->AddCategory (category) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VEffectDescriptor::Slot05 (Opaque a) { return m_descriptor ? m_descriptor->Op04 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VEffectDescriptor::AddProcPtr (zu::aax::ProcPtr procedure, int32_t kind) { return m_descriptor ? m_descriptor->AddProcPtr (procedure, kind) : AAX_ERROR_NULL_OBJECT; }

AAX_VPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    // Create may give null, which is still stored; the caller then receives null.
    m_propertyMaps.push_back (AAX_VPropertyMap::Create (m_hostUnknown.get()));
    return m_propertyMaps.back().get();
}

AAX_Result AAX_VEffectDescriptor::SetProperties (AAX_VPropertyMap* properties)
{
    return m_descriptor ? m_descriptor->SetProperties (hostObjectOf (properties)) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::Slot09 (Opaque a) { return m_descriptor ? m_descriptor->Op07 (a) : AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (uint32_t meterId, const char* name, AAX_VPropertyMap* properties)
{
    return m_descriptor ? m_descriptor->AddMeterDescription (meterId, name, hostObjectOf (properties)) : AAX_ERROR_NULL_OBJECT;
}

// The only version 2 operation here.
AAX_Result AAX_VEffectDescriptor::Slot11 (Opaque a) { return m_descriptorV2 ? m_descriptorV2->Op09 (a) : AAX_ERROR_UNIMPLEMENTED; }

/*
 * Creates the host's collection object through the host's component factory and forwards the
 * plug-in-wide registration calls to it. It also owns every effect descriptor and property map it
 * hands out, each built against the same host object kept here. Descriptors reach the host only
 * through AddEffect.
 */
#include "AAX_VCollection.h"

#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"

namespace uid = zu::aax::uid;

AAX_VCollection::AAX_VCollection (IACFUnknown* hostUnknown)
    : m_descriptionHost (hostUnknown)
{
    m_hostUnknown.assign (hostUnknown);

    ZuAaxRef<IACFComponentFactory> factory;
    // Without a component factory, m_collection stays empty and every forwarding method answers
    // AAX_ERROR_NULL_OBJECT.
    if (factory.query (hostUnknown, uid::componentFactory) == AAX_SUCCESS)
        m_collection.create (factory.get(), uid::collectionComponent, uid::collection);
}

AAX_VCollection::~AAX_VCollection() = default;

AAX_VEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    // The unique_ptr stays in m_effects, so the returned pointer lives as long as this collection.
    // Vector growth moves only the unique_ptrs, never the descriptors themselves.
    m_effects.push_back (std::make_unique<AAX_VEffectDescriptor> (m_hostUnknown.get()));
    return m_effects.back().get();
}

AAX_Result AAX_VCollection::AddEffect (const char* effectId, AAX_VEffectDescriptor* effect)
{
    if (! m_collection || effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The host receives the descriptor's own host object, not the wrapper.
    return m_collection->AddEffect (effectId, effect->GetIUnknown());
}

AAX_Result AAX_VCollection::SetManufacturerName (const char* name) { return m_collection ? m_collection->SetManufacturerName (name) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VCollection::AddPackageName (const char* name) { return m_collection ? m_collection->AddPackageName (name) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VCollection::SetPackageVersion (uint32_t version) { return m_collection ? m_collection->SetPackageVersion (version) : AAX_ERROR_NULL_OBJECT; }

AAX_VPropertyMap* AAX_VCollection::NewPropertyMap()
{
    m_propertyMaps.push_back (AAX_VPropertyMap::Create (m_hostUnknown.get()));
    return m_propertyMaps.back().get();
}

AAX_Result AAX_VCollection::SetProperties (AAX_VPropertyMap* properties)
{
    // A null map is passed on to the host as a null object rather than refused here.
    return m_collection ? m_collection->SetProperties (properties != nullptr ? properties->GetIUnknown() : nullptr) : AAX_ERROR_NULL_OBJECT;
}

// Returns null when the description host reports no support, so callers must check before using
// it.
AAX_VDescriptionHost* AAX_VCollection::DescriptionHost() { return m_descriptionHost.Supported() ? &m_descriptionHost : nullptr; }
const AAX_VDescriptionHost* AAX_VCollection::DescriptionHost() const { return m_descriptionHost.Supported() ? &m_descriptionHost : nullptr; }
IACFUnknown* AAX_VCollection::HostDefinition() const { return m_descriptionHost.HostDefinition(); }

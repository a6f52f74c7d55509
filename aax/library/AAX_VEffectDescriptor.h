#pragma once

#include "ZuAaxRef.h"

#include <memory>
#include <vector>

class AAX_VComponentDescriptor;
class AAX_VPropertyMap;

/** One effect of the plug-in: names, category, creation callbacks, meters
    and components, made through the host's component factory and forwarded
    by version (-20004 without version 1, -20009 without version 2).

    Owns the component descriptors and property maps it makes; owned by the
    collection. Descriptors and maps reach the host as their host objects.

    Threads: the registration thread only.
*/
class AAX_VEffectDescriptor
{
public:
    /** @param hostUnknown may be null: the descriptor then holds no host object. */
    explicit AAX_VEffectDescriptor (IACFUnknown* hostUnknown);
    virtual ~AAX_VEffectDescriptor();

    AAX_VEffectDescriptor (const AAX_VEffectDescriptor&) = delete;
    AAX_VEffectDescriptor& operator= (const AAX_VEffectDescriptor&) = delete;

    //==============================================================================
    /** A new component (kept here, borrowed by the caller). */
    virtual AAX_VComponentDescriptor* NewComponentDescriptor();
    virtual AAX_Result AddComponent (AAX_VComponentDescriptor* component);
    virtual AAX_Result AddName (const char* name);
    virtual AAX_Result AddCategory (uint32_t category);
    virtual AAX_Result Slot05 (zu::aax::Opaque);
    /** kind: 0 effect-parameters creation, 1 GUI creation, 3 host-processor creation. */
    virtual AAX_Result AddProcPtr (zu::aax::ProcPtr procedure, int32_t kind);
    /** A new map (kept here, borrowed by the caller), or null. */
    virtual AAX_VPropertyMap* NewPropertyMap();
    virtual AAX_Result SetProperties (AAX_VPropertyMap* properties);
    virtual AAX_Result Slot09 (zu::aax::Opaque);
    virtual AAX_Result AddMeterDescription (uint32_t meterId, const char* name, AAX_VPropertyMap* properties);
    virtual AAX_Result Slot11 (zu::aax::Opaque);

    /** The host's version 1 object, what the collection hands on. */
    IACFUnknown* GetIUnknown() const noexcept { return m_descriptor.get(); }

private:
    ZuAaxRef<IACFUnknown> m_hostUnknown;
    ZuAaxRef<AAX_IACFEffectDescriptor> m_descriptor;
    ZuAaxRef<AAX_IACFEffectDescriptor_V2> m_descriptorV2;
    std::vector<std::unique_ptr<AAX_VComponentDescriptor>> m_components;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> m_propertyMaps;
};

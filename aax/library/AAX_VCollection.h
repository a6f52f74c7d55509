#pragma once

#include "AAX_VDescriptionHost.h"
#include "ZuAaxRef.h"

#include <memory>
#include <vector>

class AAX_VEffectDescriptor;
class AAX_VPropertyMap;

/** The whole plug-in as the host registers it: its effects, manufacturer,
    package names and version. Built on the stack of one registration; it
    owns every effect descriptor and property map made through it (and they
    own theirs), so destroying it frees the whole description. The host
    keeps its own references to what it took.

    Threads: the registration thread only.
*/
class AAX_VCollection
{
public:
    /** @param hostUnknown may be null: the collection then holds no host object. */
    explicit AAX_VCollection (IACFUnknown* hostUnknown);
    virtual ~AAX_VCollection();

    AAX_VCollection (const AAX_VCollection&) = delete;
    AAX_VCollection& operator= (const AAX_VCollection&) = delete;

    //==============================================================================
    /** A new effect (kept here, borrowed by the caller). */
    virtual AAX_VEffectDescriptor* NewDescriptor();
    /** -20004 also for a null effect. */
    virtual AAX_Result AddEffect (const char* effectId, AAX_VEffectDescriptor* effect);
    virtual AAX_Result SetManufacturerName (const char* name);
    virtual AAX_Result AddPackageName (const char* name);
    virtual AAX_Result SetPackageVersion (uint32_t version);
    /** A new map (kept here, borrowed by the caller), or null. */
    virtual AAX_VPropertyMap* NewPropertyMap();
    virtual AAX_Result SetProperties (AAX_VPropertyMap* properties);
    /** The host's description services, or null when it has none. */
    virtual AAX_VDescriptionHost* DescriptionHost();
    virtual const AAX_VDescriptionHost* DescriptionHost() const;
    /** The host's definition object, or null (borrowed). */
    virtual IACFUnknown* HostDefinition() const;

    /** The host's collection object (what registration asks for the
        plug-in definition), or null. */
    IACFUnknown* GetIUnknown() const noexcept { return m_collection.get(); }

private:
    ZuAaxRef<IACFUnknown> m_hostUnknown;
    ZuAaxRef<AAX_IACFCollection> m_collection;
    AAX_VDescriptionHost m_descriptionHost;
    std::vector<std::unique_ptr<AAX_VEffectDescriptor>> m_effects;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> m_propertyMaps;
};

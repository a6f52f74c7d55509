#pragma once

#include "ZuAaxRef.h"

#include <map>
#include <memory>

/** A host property map (numbered properties of an effect, a component or a
    meter) in every version the host offers, with two things of its own:

    - on hosts without version 3 it keeps pointer-valued properties (36 to
      42: the process procedures and their names) in a table of its own;
    - on hosts without a description host it refuses input and output stem
      formats (properties 51 and 52) with an index above 12, which such a
      host cannot describe (-20039).

    Made by a collection's or descriptor's NewPropertyMap (Create), which
    owns it, or by a feature info's GetFeatureProperties (caller owns).

    Threads: the registration thread only.
*/
class AAX_VPropertyMap
{
public:
    /** A new host map: null without a host unknown or a component factory;
        a map without host objects when the host cannot make one. */
    static std::unique_ptr<AAX_VPropertyMap> Create (IACFUnknown* hostUnknown);

    /** Wraps an existing host map; its description host is asked of
        descriptionHostSource first, then of the map. */
    static std::unique_ptr<AAX_VPropertyMap> Acquire (IACFUnknown* hostMap, IACFUnknown* descriptionHostSource);

    virtual ~AAX_VPropertyMap();

    AAX_VPropertyMap (const AAX_VPropertyMap&) = delete;
    AAX_VPropertyMap& operator= (const AAX_VPropertyMap&) = delete;

    //==============================================================================
    virtual bool GetProperty (int32_t property, int32_t* value) const;
    virtual bool GetPointerProperty (int32_t property, const void** value) const;
    virtual AAX_Result AddProperty (int32_t property, int32_t value);
    /** The same as the other overload, for a text such as a file name. */
    virtual AAX_Result AddPointerProperty (int32_t property, const char* value);
    virtual AAX_Result AddPointerProperty (int32_t property, const void* value);
    virtual AAX_Result RemoveProperty (int32_t property);
    virtual AAX_Result Slot07 (zu::aax::Opaque);
    virtual bool Slot08 (zu::aax::Opaque);
    /** The newest host object held (version 3, else 2, else 1), or null. */
    virtual IACFUnknown* GetIUnknown() const;

    /** Whether a description host answered for this map. */
    bool HasDescriptionHost() const noexcept { return static_cast<bool> (m_descriptionHost); }

    //==============================================================================
    static constexpr int32_t inputStemFormatProperty = 51;
    static constexpr int32_t outputStemFormatProperty = 52;

private:
    AAX_VPropertyMap() = default;

    /** Versions 2 and 3 are asked of version 1. */
    void queryLaterVersions();

    ZuAaxRef<AAX_IACFPropertyMap> m_propertyMap;
    ZuAaxRef<AAX_IACFPropertyMap_V2> m_propertyMapV2;
    ZuAaxRef<AAX_IACFPropertyMap_V3> m_propertyMapV3;
    ZuAaxRef<AAX_IACFDescriptionHost> m_descriptionHost;
    std::map<int32_t, const void*> m_localPointers;
};

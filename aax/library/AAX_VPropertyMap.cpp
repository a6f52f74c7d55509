/*
 * Wraps the host's property map, in versions 1 to 3, behind one object that sends each call to the
 * version that supports it. Create has the host's component factory make a fresh map and then asks
 * that map for versions 2 and 3. Acquire instead wraps a map the host already has and queries each
 * version of it directly. Both then look for a description host, which AddProperty checks before
 * passing stem formats on. Without version 3, pointer properties live in a local table that
 * GetPointerProperty reads back.
 */
#include "AAX_VPropertyMap.h"

namespace uid = zu::aax::uid;

namespace
{
// Properties whose values are pointers: the native and DSP process
// procedures, their initialisation and background procedures, and the DSP
// file and procedure names.
constexpr bool isPointerProperty (int32_t property) { return property >= 36 && property <= 42; }

// Stem formats: index in the upper 16 bits, channel count in the lower.
constexpr uint32_t noStemFormat = 0xFF9C0000u;
constexpr uint32_t anyStemFormat = 0xFFFF0000u;
constexpr uint32_t lastPlainStemIndex = 12;
} // namespace

std::unique_ptr<AAX_VPropertyMap> AAX_VPropertyMap::Create (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return nullptr;

    ZuAaxRef<IACFComponentFactory> factory;
    // Without a component factory there is nothing to make a map with, so the caller gets null
    // rather than an empty wrapper.
    if (factory.query (hostUnknown, uid::componentFactory) != AAX_SUCCESS)
        return nullptr;

    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());
    // If the factory cannot make the component, the holder stays empty and the wrapper is still
    // returned, answering each call with its default.
    map->m_propertyMap.create (factory.get(), uid::propertyMapComponent, uid::propertyMapV1);
    // Runs after create so that versions 2 and 3 come from the new map; it returns at once when
    // creation failed.
    map->queryLaterVersions();

    // The first that knows a description host: the host, its factory, then the map.
    IACFUnknown* const candidates[] = { hostUnknown, factory.get(), map->m_propertyMapV2.get(), map->m_propertyMapV3.get(), map->m_propertyMap.get() };
    // query resets the holder on every attempt, so a candidate that refuses leaves it empty and
    // the loop moves on; null entries for missing versions are skipped.
    for (auto* candidate : candidates)
        if (candidate != nullptr && map->m_descriptionHost.query (candidate, uid::descriptionHost) == AAX_SUCCESS)
            break;

    return map;
}

std::unique_ptr<AAX_VPropertyMap> AAX_VPropertyMap::Acquire (IACFUnknown* hostMap, IACFUnknown* descriptionHostSource)
{
    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());
    // A null host map still yields a wrapper that holds nothing, so callers need not test for
    // null.
    if (hostMap == nullptr)
        return map;

    // Each version is asked of the host map itself and independently of the others; any of them
    // may be missing.
    map->m_propertyMap.query (hostMap, uid::propertyMapV1);
    map->m_propertyMapV2.query (hostMap, uid::propertyMapV2);
    map->m_propertyMapV3.query (hostMap, uid::propertyMapV3);

    // The source is tried first; when it is null or refuses, the host map is asked instead.
    if (descriptionHostSource == nullptr || map->m_descriptionHost.query (descriptionHostSource, uid::descriptionHost) != AAX_SUCCESS)
        map->m_descriptionHost.query (hostMap, uid::descriptionHost);

    return map;
}

// Members go in reverse order of declaration: the local table, the description host, then versions
// 3, 2 and 1 each give their reference back.
AAX_VPropertyMap::~AAX_VPropertyMap() = default;

void AAX_VPropertyMap::queryLaterVersions()
{
    if (! m_propertyMap)
        return;

    m_propertyMapV2.query (m_propertyMap.get(), uid::propertyMapV2);
    m_propertyMapV3.query (m_propertyMap.get(), uid::propertyMapV3);
}

//==============================================================================
bool AAX_VPropertyMap::GetProperty (int32_t property, int32_t* value) const
{
    return m_propertyMap ? m_propertyMap->GetProperty (property, value) : false;
}

bool AAX_VPropertyMap::GetPointerProperty (int32_t property, const void** value) const
{
    // With version 3 the host answers alone and the local table is never read.
    if (m_propertyMapV3)
        return m_propertyMapV3->GetPointerProperty (property, value);

    if (value == nullptr)
        return false;

    // Without version 3 only values stored by AddPointerProperty are found; anything else reports
    // false and leaves value untouched.
    const auto found = m_localPointers.find (property);
    if (found == m_localPointers.end())
        return false;

    *value = found->second;
    return true;
}

AAX_Result AAX_VPropertyMap::AddProperty (int32_t property, int32_t value)
{
    // The stem check applies only when no description host answered; with one, every value goes to
    // the host unchanged.
    if ((property == inputStemFormatProperty || property == outputStemFormatProperty) && ! m_descriptionHost)
    {
        const auto stem = (uint32_t) value;
        // The index is the upper 16 bits: 0x000D0002 gives 13, which is above the limit and
        // refused, while 0x000C0002 gives 12 and passes. The two sentinels are let through
        // although their index is higher.
        if ((stem >> 16) > lastPlainStemIndex && stem != anyStemFormat && stem != noStemFormat)
            return AAX_ERROR_PROPERTY_UNDEFINED;
    }

    // An out-of-range stem is refused before this test, so it reports property undefined even when
    // no map is held.
    return m_propertyMap ? m_propertyMap->AddProperty (property, value) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (int32_t property, const char* value)
{
    // Only the pointer is passed on; the local table keeps the pointer, not a copy of the text.
    return AddPointerProperty (property, static_cast<const void*> (value));
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (int32_t property, const void* value)
{
    if (m_propertyMapV3)
        return m_propertyMapV3->AddPointerProperty (property, value);

    // The local table stores nothing outside the pointer range, so such properties fail without
    // version 3.
    if (! isPointerProperty (property))
        return AAX_ERROR_UNIMPLEMENTED;

    // A second add for the same property replaces the earlier pointer, and null is stored like any
    // other value.
    m_localPointers[property] = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::RemoveProperty (int32_t property)
{
    return m_propertyMap ? m_propertyMap->RemoveProperty (property) : AAX_ERROR_NULL_OBJECT;
}

// The version-2 slots answer unimplemented, or false, when the host offers no version 2.
AAX_Result AAX_VPropertyMap::Slot07 (zu::aax::Opaque a) { return m_propertyMapV2 ? m_propertyMapV2->Op04 (a) : AAX_ERROR_UNIMPLEMENTED; }

bool AAX_VPropertyMap::Slot08 (zu::aax::Opaque a) { return m_propertyMapV2 ? m_propertyMapV2->Op05 (a) : false; }

IACFUnknown* AAX_VPropertyMap::GetIUnknown() const
{
    if (m_propertyMapV3)
        return m_propertyMapV3.get();
    if (m_propertyMapV2)
        return m_propertyMapV2.get();
    return m_propertyMap.get();
}

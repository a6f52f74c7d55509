#include "ZuAaxHostPropertyMap.h"

namespace uid = zu::aax::uid;

ZuAaxHostPropertyMap::ZuAaxHostPropertyMap (ZuAaxHostLog& log, std::string name, std::set<int> versions, IACFUnknown* descriptionHost)
    : ZuAaxHostObject (log, std::move (name), std::move (versions), { uid::propertyMapV1, uid::propertyMapV2, uid::propertyMapV3 }),
      m_descriptionHost (descriptionHost)
{
    if (m_descriptionHost != nullptr)
        m_descriptionHost->AddRef();
}

ZuAaxHostPropertyMap::~ZuAaxHostPropertyMap()
{
    if (m_descriptionHost != nullptr)
        m_descriptionHost->Release();
}

bool ZuAaxHostPropertyMap::GetProperty (int32_t property, int32_t* value)
{
    call (1, 1, property, value);
    const auto found = m_properties.find (property);
    if (found == m_properties.end() || value == nullptr)
        return false;
    *value = found->second;
    return true;
}

AAX_Result ZuAaxHostPropertyMap::AddProperty (int32_t property, int32_t value)
{
    const AAX_Result result = call (1, 2, property, value);
    if (result == AAX_SUCCESS)
        m_properties[property] = value;
    return result;
}

AAX_Result ZuAaxHostPropertyMap::RemoveProperty (int32_t property)
{
    const AAX_Result result = call (1, 3, property);
    if (result == AAX_SUCCESS)
        m_properties.erase (property);
    return result;
}

bool ZuAaxHostPropertyMap::GetPointerProperty (int32_t property, const void** value)
{
    call (3, 6, property, value);
    const auto found = m_pointers.find (property);
    if (found == m_pointers.end() || value == nullptr)
        return false;
    *value = found->second;
    return true;
}

AAX_Result ZuAaxHostPropertyMap::AddPointerProperty (int32_t property, const void* value)
{
    const AAX_Result result = call (3, 7, property, value);
    if (result == AAX_SUCCESS)
        m_pointers[property] = value;
    return result;
}

AAX_Result ZuAaxHostPropertyMap::queryOther (const zu::aax::Uid& iid, void** result)
{
    if (iid != uid::descriptionHost || m_descriptionHost == nullptr)
        return AAX_ERROR_NO_INTERFACE;
    return m_descriptionHost->QueryInterface (iid, result);
}

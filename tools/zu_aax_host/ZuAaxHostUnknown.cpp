#include "ZuAaxHostUnknown.h"

#include <algorithm>

ZuAaxHostUnknown::ZuAaxHostUnknown (ZuAaxHostLog& log, std::string name)
    : ZuAaxHostObject (log, std::move (name), {}, {})
{
}

ZuAaxHostUnknown::~ZuAaxHostUnknown()
{
    // Last held first: the effect parameters may hold wrappers on the services.
    for (auto object = m_objects.rbegin(); object != m_objects.rend(); ++object)
        (*object)->Release();
}

void ZuAaxHostUnknown::hold (IACFUnknown* object)
{
    if (object == nullptr)
        return;
    object->AddRef();
    m_objects.push_back (object);
}

void ZuAaxHostUnknown::drop (IACFUnknown* object)
{
    const auto found = std::find (m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    m_objects.erase (found);
    object->Release();
}

AAX_Result ZuAaxHostUnknown::queryOther (const zu::aax::Uid& iid, void** result)
{
    for (auto* object : m_objects)
        if (object->QueryInterface (iid, result) == AAX_SUCCESS)
            return AAX_SUCCESS;
    return AAX_ERROR_NO_INTERFACE;
}

#pragma once

#include "ZuAaxHostObject.h"

/** What the host tells about one feature: GetProperties hands out the
    property map given here (one reference), or fails with -20041.

    Threads: any.
*/
class ZuAaxHostFeatureInfo : public ZuAaxHostObject<AAX_IACFFeatureInfo>
{
public:
    ZuAaxHostFeatureInfo (ZuAaxHostLog& log, std::string name, IACFUnknown* properties)
        : ZuAaxHostObject (log, std::move (name), { 1 }, { zu::aax::uid::featureInfo }),
          m_properties (properties)
    {
        if (m_properties != nullptr)
            m_properties->AddRef();
    }

    ~ZuAaxHostFeatureInfo() override
    {
        if (m_properties != nullptr)
            m_properties->Release();
    }

    AAX_Result Op01 (zu::aax::Opaque a) override { return call (1, 1, a); }

    AAX_Result GetProperties (IACFUnknown** properties) override
    {
        call (1, 2, properties);
        if (properties == nullptr || m_properties == nullptr)
            return AAX_ERROR_UNKNOWN_ID;
        m_properties->AddRef();
        *properties = m_properties;
        return AAX_SUCCESS;
    }

private:
    IACFUnknown* m_properties;
};

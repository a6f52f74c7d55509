#pragma once

#include "ZuAaxHostObject.h"

/** What the host tells about itself during registration: GetFeatureInfo
    hands out the feature info set here (one reference), or fails with the
    result set for op 1 (-20041 by default).

    Threads: any.
*/
class ZuAaxHostDescriptionHost : public ZuAaxHostObject<AAX_IACFDescriptionHost>
{
public:
    ZuAaxHostDescriptionHost (ZuAaxHostLog& log, std::string name)
        : ZuAaxHostObject (log, std::move (name), { 1 }, { zu::aax::uid::descriptionHost })
    {
        setResult (1, AAX_ERROR_UNKNOWN_ID);
    }

    ~ZuAaxHostDescriptionHost() override { setFeatureInfo (nullptr); }

    /** What GetFeatureInfo answers from now on (a reference is kept). */
    void setFeatureInfo (IACFUnknown* info)
    {
        if (info != nullptr)
            info->AddRef();
        if (m_featureInfo != nullptr)
            m_featureInfo->Release();
        m_featureInfo = info;
        setResult (1, info != nullptr ? AAX_SUCCESS : AAX_ERROR_UNKNOWN_ID);
    }

    AAX_Result GetFeatureInfo (const zu::aax::Uid& feature, IACFUnknown** info) override
    {
        const AAX_Result result = call (1, 1, feature);
        if (info != nullptr)
        {
            *info = result == AAX_SUCCESS ? m_featureInfo : nullptr;
            if (*info != nullptr)
                (*info)->AddRef();
        }
        return result;
    }

private:
    IACFUnknown* m_featureInfo = nullptr;
};

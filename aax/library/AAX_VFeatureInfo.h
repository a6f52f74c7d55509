#pragma once

#include "ZuAaxRef.h"

#include <memory>

class AAX_VPropertyMap;

/** What the host tells about one of its features, asked through
    AAX_VDescriptionHost::GetFeatureInfo; the caller owns it.

    Threads: the registration thread only.
*/
class AAX_VFeatureInfo
{
public:
    /** @param hostFeatureInfo the host's object (a reference of its own is taken). */
    AAX_VFeatureInfo (const zu::aax::Uid& feature, IACFUnknown* hostFeatureInfo);
    virtual ~AAX_VFeatureInfo();

    AAX_VFeatureInfo (const AAX_VFeatureInfo&) = delete;
    AAX_VFeatureInfo& operator= (const AAX_VFeatureInfo&) = delete;

    //==============================================================================
    virtual AAX_Result Slot01 (zu::aax::Opaque);
    /** The feature's properties (the caller owns them), or null. */
    virtual std::unique_ptr<AAX_VPropertyMap> GetFeatureProperties() const;
    virtual const zu::aax::Uid& GetFeatureID() const;

private:
    zu::aax::Uid m_feature;
    ZuAaxRef<AAX_IACFFeatureInfo> m_featureInfo;
};

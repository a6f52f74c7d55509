/*
 * Keeps a feature's id and the host's feature-info object queried from what the description host
 * returned; GetFeatureProperties asks that object for the properties and wraps them for the
 * caller.
 */
#include "AAX_VFeatureInfo.h"

#include "AAX_VPropertyMap.h"

AAX_VFeatureInfo::AAX_VFeatureInfo (const zu::aax::Uid& feature, IACFUnknown* hostFeatureInfo)
    : m_feature (feature)
{
    // If this query fails the field stays empty, and Slot01 and GetFeatureProperties answer their
    // defaults.
    m_featureInfo.query (hostFeatureInfo, zu::aax::uid::featureInfo);
}

AAX_VFeatureInfo::~AAX_VFeatureInfo() = default;

AAX_Result AAX_VFeatureInfo::Slot01 (zu::aax::Opaque a) { return m_featureInfo ? m_featureInfo->Op01 (a) : AAX_ERROR_NULL_OBJECT; }

std::unique_ptr<AAX_VPropertyMap> AAX_VFeatureInfo::GetFeatureProperties() const
{
    if (! m_featureInfo)
        return nullptr;

    IACFUnknown* raw = nullptr;
    const AAX_Result result = m_featureInfo->GetProperties (&raw);
    ZuAaxRef<IACFUnknown> properties;
    // Attached before the result test, so the host's reference is held on either path.
    properties.attach (raw);
    if (result != AAX_SUCCESS || ! properties)
        return nullptr;

    // Acquire is given both the properties and the feature-info object.
    return AAX_VPropertyMap::Acquire (properties.get(), m_featureInfo.get());
}

const zu::aax::Uid& AAX_VFeatureInfo::GetFeatureID() const { return m_feature; }

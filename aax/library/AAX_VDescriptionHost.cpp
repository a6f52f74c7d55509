/*
 * Queries the host's description host and definition object once; GetFeatureInfo asks the
 * description host about one feature and wraps the answer in a new AAX_VFeatureInfo for the
 * caller.
 */
#include "AAX_VDescriptionHost.h"

#include "AAX_VFeatureInfo.h"

AAX_VDescriptionHost::AAX_VDescriptionHost (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    m_descriptionHost.query (hostUnknown, zu::aax::uid::descriptionHost);
    m_definition.query (hostUnknown, zu::aax::uid::hostDefinition);
}

AAX_VDescriptionHost::~AAX_VDescriptionHost() = default;

std::unique_ptr<AAX_VFeatureInfo> AAX_VDescriptionHost::GetFeatureInfo (const zu::aax::Uid& feature) const
{
    if (! m_descriptionHost)
        return nullptr;

    IACFUnknown* raw = nullptr;
    const AAX_Result result = m_descriptionHost->GetFeatureInfo (feature, &raw);
    ZuAaxRef<IACFUnknown> info;
    // raw is attached before the result is tested, so info holds it on the failure path too.
    info.attach (raw);
    if (result != AAX_SUCCESS || ! info)
        return nullptr;

    // The new wrapper takes its own reference; info's goes when this returns.
    return std::make_unique<AAX_VFeatureInfo> (feature, info.get());
}

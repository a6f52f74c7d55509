#pragma once

#include "ZuAaxRef.h"

#include <memory>

class AAX_VFeatureInfo;

/** What the host tells about itself during registration: its features and
    its definition object. Embedded in AAX_VCollection.

    Threads: the registration thread only.
*/
class AAX_VDescriptionHost
{
public:
    /** @param hostUnknown may be null: the host then describes nothing. */
    explicit AAX_VDescriptionHost (IACFUnknown* hostUnknown);
    virtual ~AAX_VDescriptionHost();

    AAX_VDescriptionHost (const AAX_VDescriptionHost&) = delete;
    AAX_VDescriptionHost& operator= (const AAX_VDescriptionHost&) = delete;

    /** The host's information on a feature (the caller owns it), or null. */
    virtual std::unique_ptr<AAX_VFeatureInfo> GetFeatureInfo (const zu::aax::Uid& feature) const;

    //==============================================================================
    bool Supported() const noexcept { return static_cast<bool> (m_descriptionHost); }
    /** The host's definition object, or null (borrowed). */
    IACFUnknown* HostDefinition() const noexcept { return m_definition.get(); }

private:
    ZuAaxRef<AAX_IACFDescriptionHost> m_descriptionHost;
    ZuAaxRef<IACFUnknown> m_definition;
};

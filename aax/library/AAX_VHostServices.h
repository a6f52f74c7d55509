#pragma once

#include "AAX_IHostServices.h"
#include "ZuAaxRef.h"

/** The host's trace and assertion services, made through the host's
    component factory once per version. Without the version: ReportAssertion
    and Trace -20004, Slot03 -20009.

    Owned by AAX_CHostTrace from ACFStartup to ACFShutdown.

    Threads: any, the audio thread included; fields change only in
    construction and destruction.
*/
class AAX_VHostServices : public AAX_IHostServices
{
public:
    /** @param hostUnknown may be null: every operation then answers its default. */
    explicit AAX_VHostServices (IACFUnknown* hostUnknown);
    ~AAX_VHostServices() override;

    AAX_VHostServices (const AAX_VHostServices&) = delete;
    AAX_VHostServices& operator= (const AAX_VHostServices&) = delete;

    //==============================================================================
    AAX_Result ReportAssertion (const char* file, int32_t line, const char* condition, int32_t flag) override;
    AAX_Result Trace (uint32_t priority, const char* text) override;
    AAX_Result Slot03 (zu::aax::Opaque) override;

private:
    ZuAaxRef<AAX_IACFHostServices> m_hostServices;
    ZuAaxRef<AAX_IACFHostServices_V2> m_hostServicesV2;
    ZuAaxRef<AAX_IACFHostServices_V3> m_hostServicesV3;
};

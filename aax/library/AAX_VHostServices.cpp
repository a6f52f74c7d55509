/*
 * Makes the host's trace and assertion services through its component factory, one component per
 * version, each made independently. Trace uses version 1, Slot03 version 2 and ReportAssertion
 * version 3.
 */
#include "AAX_VHostServices.h"

namespace uid = zu::aax::uid;

AAX_VHostServices::AAX_VHostServices (IACFUnknown* hostUnknown)
{
    ZuAaxRef<IACFComponentFactory> factory;
    // Without a component factory all three fields stay empty and each operation answers its
    // default.
    if (factory.query (hostUnknown, uid::componentFactory) != AAX_SUCCESS)
        return;

    m_hostServices.create (factory.get(), uid::hostServicesComponent, uid::hostServicesV1);
    m_hostServicesV2.create (factory.get(), uid::hostServicesComponent, uid::hostServicesV2);
    // Any version may fail to be made while the others succeed.
    m_hostServicesV3.create (factory.get(), uid::hostServicesComponent, uid::hostServicesV3);
}

AAX_VHostServices::~AAX_VHostServices() = default;

AAX_Result AAX_VHostServices::ReportAssertion (const char* file, int32_t line, const char* condition, int32_t flag)
{
    // Needs version 3, yet answers AAX_ERROR_NULL_OBJECT rather than AAX_ERROR_UNIMPLEMENTED when
    // it is missing.
    return m_hostServicesV3 ? m_hostServicesV3->ReportAssertion (file, line, condition, flag) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VHostServices::Trace (uint32_t priority, const char* text) { return m_hostServices ? m_hostServices->Trace (priority, text) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VHostServices::Slot03 (zu::aax::Opaque a) { return m_hostServicesV2 ? m_hostServicesV2->Op03 (a) : AAX_ERROR_UNIMPLEMENTED; }

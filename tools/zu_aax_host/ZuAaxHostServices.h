#pragma once

#include "ZuAaxHostObject.h"

/** The host's trace and assertion services, in versions 1 to 3 as chosen:
    each line and each assertion is recorded (priority in hex).

    Threads: any.
*/
class ZuAaxHostServices : public ZuAaxHostObject<AAX_IACFHostServices_V3>
{
public:
    ZuAaxHostServices (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::hostServicesV1, zu::aax::uid::hostServicesV2, zu::aax::uid::hostServicesV3 })
    {
    }

    AAX_Result Op01 (zu::aax::Opaque a) override { return call (1, 1, a); }
    AAX_Result Trace (uint32_t priority, const char* text) override;
    AAX_Result Op03 (zu::aax::Opaque a) override { return call (2, 3, a); }
    AAX_Result ReportAssertion (const char* file, int32_t line, const char* condition, int32_t flag) override { return call (3, 4, file, line, condition, flag); }

    /** The priority as the log shows it: "0x08000000". */
    static std::string priorityText (uint32_t priority);
};

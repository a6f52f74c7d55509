#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The library's view of the host's trace output (see AAX_VHostServices).

    Threads: any, the audio thread included.
*/
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    virtual AAX_Result ReportAssertion (const char* file, int32_t line, const char* condition, int32_t flag) = 0;
    virtual AAX_Result Trace (uint32_t priority, const char* text) = 0;
    virtual AAX_Result Slot03 (zu::aax::Opaque) = 0;
};

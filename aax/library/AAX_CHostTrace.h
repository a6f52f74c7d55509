#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

class AAX_VHostServices;

/** The library's one way to the host's trace output and assertion reports:
    a process-wide holder of the host services that ACFStartup installs and
    ACFShutdown removes. Lines written while nothing is installed are dropped
    with result 0; assertions only report, and the caller goes on.

    Threads: Trace and ReportAssertion from any thread, the audio thread
    included. Set only from ACFStartup and ACFShutdown, which must not
    overlap any other call into the library (the holder is read without a
    lock that would keep the services alive during a call).
*/
class AAX_CHostTrace
{
public:
    /** Priority of error lines. */
    static constexpr uint32_t errorPriority = 0x08000000;
    /** Priority of the line AAX_CheckedResult writes before it throws. */
    static constexpr uint32_t checkedResultPriority = 0x04000000;

    /** Installs services made from hostUnknown when none are installed, or
        removes the installed ones when hostUnknown is null; otherwise
        nothing (a second start keeps the first services). */
    static void Set (IACFUnknown* hostUnknown);

    /** Formats at most 511 characters and hands them to the host.
        @returns 0 with nothing installed, -20051 on a formatting error,
                 else the host's result. */
    static AAX_Result Trace (uint32_t priority, const char* format, ...) __attribute__ ((format (printf, 2, 3)));

    /** Reports a failed assertion (source file, line, condition) to the host. */
    static void ReportAssertion (const char* file, int32_t line, const char* condition);

    /** The installed services, or null. */
    static AAX_VHostServices* Services() noexcept;

    AAX_CHostTrace() = delete;
};

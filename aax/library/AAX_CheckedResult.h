#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <set>

/** Turns a result code that is not accepted (only 0 by default) into an
    AAX::Exception::ResultError, after tracing "AAX_CheckedResult - throwing
    ..." to the host. Used inside registration, whose guard catches it.

    Threads: a plain value; one thread at a time.
*/
class AAX_CheckedResult
{
public:
    /** Checks result at once (may throw). */
    AAX_CheckedResult (AAX_Result result = AAX_SUCCESS);

    /** Checks the new result (may throw). */
    AAX_CheckedResult& operator= (AAX_Result result);

    /** The current result: 0 after a refused one. */
    AAX_Result Result() const noexcept { return m_current; }
    /** The last refused result, or 0. */
    AAX_Result LastError() const noexcept { return m_lastError; }

private:
    void check (AAX_Result result);

    AAX_Result m_current = AAX_SUCCESS;
    AAX_Result m_lastError = AAX_SUCCESS;
    std::set<AAX_Result> m_accepted { AAX_SUCCESS };
};

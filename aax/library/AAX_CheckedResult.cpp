/*
 * Checks each result against the accepted set and throws a ResultError for any other, after
 * recording it as the last error.
 */
#include "AAX_CheckedResult.h"

#include "AAX_CHostTrace.h"
#include "AAX_Exception.h"

AAX_CheckedResult::AAX_CheckedResult (AAX_Result result) { check (result); }

AAX_CheckedResult& AAX_CheckedResult::operator= (AAX_Result result)
{
    check (result);
    return *this;
}

void AAX_CheckedResult::check (AAX_Result result)
{
    m_current = result;
    if (m_accepted.count (result) != 0)
        return;

    const AAX::Exception::ResultError error (result);
    m_lastError = result;
    // Reset before the throw, so after the error is caught Result() reads success while
    // LastError() keeps the refused code.
    m_current = AAX_SUCCESS;
    AAX_CHostTrace::Trace (AAX_CHostTrace::checkedResultPriority, "AAX_CheckedResult - throwing %s", error.What().c_str());
    throw error;
}

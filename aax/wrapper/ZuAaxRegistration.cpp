/*
 * Registers one product with an AAX host. A collection built on the host unknown receives the
 * effect description, then the host's plug-in definition interface is queried into result. Every
 * failure becomes a result code: AAX_CheckedResult throws ResultError when it holds a failing
 * value, and the handlers below turn each exception into a traced line and a return code.
 */
#include "ZuAaxRegistration.h"

#include "AAX_CHostTrace.h"
#include "AAX_CheckedResult.h"
#include "AAX_Exception.h"
#include "AAX_VCollection.h"

#include <exception>

namespace zu::aax
{

AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFUnknown** result, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks)
{
    static constexpr const char* failureLine = "AAXRegisterPlugin exception caught: %s";
    // Null from the start: a failed registration never leaves the host's
    // pointer as it was.
    if (result != nullptr)
        *result = nullptr;

    try
    {
        AAX_VCollection collection (hostUnknown);
        // Built from a failing description code, the check throws at once, so the definition is
        // never queried after a refused description.
        AAX_CheckedResult checked (describeEffects (collection, identity, callbacks));

        auto* hostCollection = collection.GetIUnknown();
        if (result == nullptr)
            checked = AAX_ERROR_NULL_ARGUMENT;
        else if (hostCollection == nullptr)
            checked = AAX_ERROR_NULL_OBJECT;
        else if (hostCollection->QueryInterface (zu::aax::uid::plugInDefinition, reinterpret_cast<void**> (result)) != AAX_SUCCESS)
            checked = AAX_ERROR_NULL_OBJECT;
        // Reached only when no check above threw; each failed check leaves through the ResultError
        // handler instead.
        return AAX_SUCCESS;
    }
    catch (const AAX::Exception::ResultError& error)
    {
        AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, failureLine, error.What().c_str());
        // The refused code goes back to the host unchanged, not the generic exception code.
        return error.Result();
    }
    catch (const AAX::Exception::Any& error)
    {
        AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, failureLine, error.What().c_str());
    }
    catch (const std::exception& error)
    {
        AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, failureLine, error.what());
    }
    catch (...)
    {
        AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "AAXRegisterPlugin exception caught: unknown");
    }
    return AAX_ERROR_UNKNOWN_EXCEPTION;
}

} // namespace zu::aax

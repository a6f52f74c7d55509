#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The library's view of the host's automation (see AAX_VAutomationDelegate).
    Parameter identifiers are NUL-terminated byte strings; values are
    normalized 0..1.

    Threads: any; the host decides what each call may do where.
*/
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;

    virtual AAX_Result RegisterParameter (const char* parameterId) = 0;
    virtual AAX_Result UnregisterParameter (const char* parameterId) = 0;
    /** Asks the host to set a value; the host answers later (or not). */
    virtual AAX_Result PostSetValueRequest (const char* parameterId, double normalizedValue) = 0;
    /** Tells the host the value the parameter now has. */
    virtual AAX_Result PostCurrentValue (const char* parameterId, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest (const char* parameterId) = 0;
    virtual AAX_Result PostReleaseRequest (const char* parameterId) = 0;
    virtual AAX_Result Slot07 (zu::aax::Opaque) = 0;
};

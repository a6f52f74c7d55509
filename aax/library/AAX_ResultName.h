#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The name of a result code, e.g. "AAX_ERROR_NULL_OBJECT" for -20004;
    "plug-in defined error" for other codes from -21000 to -20600, and
    "<unknown error code>" for anything else.

    Threads: any.
*/
const char* AAX_ResultName (AAX_Result result) noexcept;

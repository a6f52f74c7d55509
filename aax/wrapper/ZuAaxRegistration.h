#pragma once

#include "ZuAaxDescription.h"

/** Registration of a product with an AAX host: the collection is built
    from the host unknown, the product describes its effect into it, and the
    host gets the plug-in definition back.

    Threads: the host's registration thread, between ACFStartup and
    ACFShutdown, with no other call into the library under way.
*/
namespace zu::aax
{

/** Writes the plug-in definition into result, null on every failure.
    @returns 0; the refused code of a failed description; -20004 without a
             collection or definition; -20042 for any other exception (each
             failure traced as an error line). Never throws. */
AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFUnknown** result, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks);

} // namespace zu::aax

#pragma once

#include "ZuAaxStandInHost.h"

#include <string>

namespace zu::aax_host
{

/** What a plug-in described to the stand-in host: every collection,
    effect descriptor, component descriptor and property map the host made,
    in the order it made them, each with the calls it got, one a line:

        componentDescriptor#1
            AddAudioIn (0)

    Procedure and other plain pointers read "<pointer>" (they change from
    run to run), meter IDs and four-character properties as their characters.

    Threads: the thread that drives the host, after the registration.
*/
std::string descriptionTree (ZuAaxStandInHost& host);

} // namespace zu::aax_host

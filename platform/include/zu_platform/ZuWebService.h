#pragma once

#include <string>

/** Where the maker's web service lives: the base address of its pages
    ("hotlink.php", "feedback/"). Read from the environment on every call so
    that tests can point it at a server on the loopback interface.
*/
namespace zu::platform
{

/** $ZU_WEB_SERVICE_URL, else an address under the reserved ".invalid"
    domain that never resolves (this system has no web service of its own);
    always ends with "/". */
std::string webServiceAddress();

/** Whether a host name lies under a domain reserved never to resolve
    (".invalid"), so a client may fail at once instead of asking DNS. */
bool isNeverResolvingHost (const std::string& hostName);

} // namespace zu::platform

/*
 * Gives the web service base address, taken from ZU_WEB_SERVICE_URL when that is set and non-empty
 * and always ending in a slash, and tells whether a host name lies under the invalid domain.
 */
#include "zu_platform/ZuWebService.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zu::platform
{

std::string webServiceAddress()
{
    const char* configured = std::getenv ("ZU_WEB_SERVICE_URL");
    std::string address = configured != nullptr && *configured != 0 ? configured : "http://www.tovian-audio.invalid/";
    if (address.back() != '/')
        address += '/';
    return address;
}

bool isNeverResolvingHost (const std::string& hostName)
{
    std::string host (hostName);
    std::transform (host.begin(), host.end(), host.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    while (! host.empty() && host.back() == '.')
        host.pop_back();

    const std::string reserved = "invalid";
    // The size test keeps the offset in range and requires a dot before the suffix: "x.invalid"
    // matches, "notinvalid" does not.
    return host == reserved || (host.size() > reserved.size() && host.compare (host.size() - reserved.size() - 1, std::string::npos, "." + reserved) == 0);
}

} // namespace zu::platform

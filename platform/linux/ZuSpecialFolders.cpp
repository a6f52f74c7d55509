/*
 * Resolves Linux user and system folder paths from environment variables, each with a fixed
 * fallback when the variable is unset, empty or (for the XDG ones) not absolute. Every path taken
 * from the environment goes through withoutTrailingSeparator, so callers can append "/name"
 * without doubling the separator.
 */
#include "zu_platform/ZuSpecialFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace zu::platform
{
namespace
{
std::string environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? std::string (value) : std::string();
}

std::string withoutTrailingSeparator (std::string path)
{
    // The size > 1 bound keeps a lone "/" as the root: "/home/u//" becomes "/home/u", and "/"
    // stays "/".
    while (path.size() > 1 && path.back() == pathSeparator)
        path.pop_back();
    return path;
}
} // namespace

std::string homeFolder()
{
    auto home = environment ("HOME");
    if (home.empty())
        if (auto* pw = ::getpwuid (::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            home = pw->pw_dir;

    return withoutTrailingSeparator (home.empty() ? std::string ("/tmp") : home);
}

std::string userConfigFolder()
{
    auto dir = environment ("XDG_CONFIG_HOME");
    // XDG: a relative path is invalid and must be ignored.
    if (dir.empty() || dir.front() != pathSeparator)
        return homeFolder() + "/.config";

    return withoutTrailingSeparator (dir);
}

std::string machineConfigFolder()
{
    auto dirs = environment ("XDG_CONFIG_DIRS");
    // With no colon, find returns npos and substr takes the whole value; "/a:/b" gives "/a", and
    // an unset variable gives an empty string and so /etc/xdg.
    auto first = dirs.substr (0, dirs.find (':'));
    if (first.empty() || first.front() != pathSeparator)
        return "/etc/xdg";

    return withoutTrailingSeparator (first);
}

std::string applicationDataFolder() { return userConfigFolder(); }

std::string documentsFolder()
{
    auto dir = environment ("XDG_DOCUMENTS_DIR");
    if (dir.empty() || dir.front() != pathSeparator)
        return homeFolder() + "/Documents";

    return withoutTrailingSeparator (dir);
}

std::string commonProgramFilesFolder()
{
    auto dir = environment ("ZU_COMMON_FILES_DIR");
    // Unlike the XDG folders, any non-empty value is used, relative or not.
    if (dir.empty())
        return "/usr/local/lib";

    return withoutTrailingSeparator (dir);
}

} // namespace zu::platform

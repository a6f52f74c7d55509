#pragma once

#include <string>

/** The folders that the framework asks the system for, the way Windows' special
    folders answer them, mapped to their Linux (XDG) equivalents. Each is read
    from the environment on every call so that tests can point them at a
    temporary folder. No path ends with a separator.
*/
namespace zu::platform
{

/** Per-user settings: $XDG_CONFIG_HOME, else $HOME/.config. */
std::string userConfigFolder();

/** Machine-wide settings: the first folder of $XDG_CONFIG_DIRS, else /etc/xdg. */
std::string machineConfigFolder();

/** Per-user application data (Windows' roaming AppData): the same as userConfigFolder(). */
std::string applicationDataFolder();

/** The user's documents: $XDG_DOCUMENTS_DIR, else $HOME/Documents. */
std::string documentsFolder();

/** Stand-in for "Common Files" of the program folder, where shared libraries of
    the maker live: $ZU_COMMON_FILES_DIR, else /usr/local/lib. */
std::string commonProgramFilesFolder();

/** The user's home folder: $HOME, else the password database's entry. */
std::string homeFolder();

/** The path separator of this platform. */
constexpr char pathSeparator = '/';

} // namespace zu::platform

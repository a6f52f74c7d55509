#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** A small per-user / per-machine key-value store that stands in for the
    Windows registry: keys are paths ("Tovian Audio\\Vorn_1"), each holding
    named, typed values of raw bytes.

    What it keeps of the registry: two hives (the current user's, with the
    machine's as a read fallback that normal users cannot write), key and value
    names that ignore ASCII case, the value types and their exact byte sizes.
    What it leaves out: security, volatile keys, notifications, enumeration.

    Storage: one folder per key under the hive folder (key names lower-cased),
    each with a text file "values" of one line per value. Writers serialise on
    an advisory file lock and replace the file by a rename, so two plug-in
    libraries (each with its own copy of this code) or two processes can write
    at once and a reader always sees a whole file.

    Hive folders:
    - current user:  $XDG_CONFIG_HOME (or $HOME/.config) + "/Tovian Audio/Registry"
    - local machine: the first folder of $XDG_CONFIG_DIRS (or /etc/xdg) + "/Tovian Audio/Registry"

    Any thread may call these functions; none of them may be called on the
    audio thread (they touch files).
*/
namespace zu::platform
{

enum class SettingsHive
{
    currentUser,
    localMachine
};

/** Value types, numbered as the registry numbers them. */
enum class SettingsValueType : std::uint32_t
{
    none = 0,
    string = 1, // text with a terminating zero byte
    binary = 3,
    int32 = 4
};

enum class SettingsStatus
{
    ok,
    keyMissing, ///< the key does not exist or cannot be opened for writing
    valueMissing, ///< the key exists but holds no value of that name
    tooLarge, ///< the value exists but is longer than the caller accepts
    failed ///< an I/O error
};

struct SettingsValue
{
    SettingsValueType type = SettingsValueType::none;
    std::vector<std::uint8_t> data;
};

/** The folder that holds a hive's keys. */
std::string settingsHiveFolder (SettingsHive hive);

/** Reads one value. Values longer than maxBytes are not read (tooLarge). */
SettingsStatus readSettingsValue (SettingsHive hive,
                                  const std::string& keyPath,
                                  const std::string& valueName,
                                  SettingsValue& result,
                                  std::size_t maxBytes = 1u << 20);

/** Creates the key when needed and sets the value; false when it cannot be written. */
bool writeSettingsValue (SettingsHive hive,
                         const std::string& keyPath,
                         const std::string& valueName,
                         SettingsValueType type,
                         const void* data,
                         std::size_t numBytes);

/** Removes a value. ok when removed, valueMissing when it was not there,
    keyMissing when the key cannot be opened for writing, failed on I/O errors. */
SettingsStatus deleteSettingsValue (SettingsHive hive,
                                    const std::string& keyPath,
                                    const std::string& valueName);

} // namespace zu::platform

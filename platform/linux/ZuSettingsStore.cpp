/*
 * Stores named, typed binary values in a folder tree, one folder per key under a per-hive base
 * folder. Each key folder holds a text file of values, one line each, and a lock file. Writes and
 * deletes take an exclusive flock on the lock file, read the whole values file, change it in
 * memory and write a temporary file that is renamed over the old one. Reads take no lock and rely
 * on that rename replacing the file whole. Key folder names are lower-cased, and value names match
 * ignoring ASCII case.
 */
#include "zu_platform/ZuSettingsStore.h"
#include "zu_platform/ZuSpecialFolders.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zu::platform
{
namespace
{
constexpr const char* valuesFileName = "values";
// The lock lives in its own file because the values file is replaced by rename; a lock on the
// replaced file would not make other writers wait.
constexpr const char* lockFileName = "values.lock";

// ASCII only and locale-independent; bytes above 0x7f pass unchanged.
char toLowerAscii (char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase (const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;

    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii (a[i]) != toLowerAscii (b[i]))
            return false;

    return true;
}

/** Splits "A\\B/C" into lower-cased folder names; false for ".", ".." or a NUL,
    which could lead outside the hive. */
bool keyPathToFolders (const std::string& keyPath, std::vector<std::string>& folders)
{
    folders.clear();
    std::string current;

    // Empty segments from doubled, leading or trailing separators are skipped, e.g. "A\\\\B/"
    // gives {"a","b"}.
    auto flush = [&] {
        if (current.empty())
            return true;
        if (current == "." || current == "..")
            return false;
        folders.push_back (current);
        current.clear();
        return true;
    };

    for (char c : keyPath)
    {
        if (c == '\\' || c == '/')
        {
            if (! flush())
                return false;
        }
        else if (c == '\0')
        {
            return false;
        }
        else
        {
            current += toLowerAscii (c);
        }
    }

    // A path of only separators yields no folders and is rejected.
    return flush() && ! folders.empty();
}

bool keyFolderFor (SettingsHive hive, const std::string& keyPath, std::string& folder)
{
    std::vector<std::string> parts;
    if (! keyPathToFolders (keyPath, parts))
        return false;

    // E.g. keyPath "Soft\\X" becomes the hive folder plus "/soft/x".
    folder = settingsHiveFolder (hive);
    for (auto& p : parts)
        folder += "/" + p;

    return true;
}

bool isDirectory (const std::string& path)
{
    struct stat st
    {};
    return ::stat (path.c_str(), &st) == 0 && S_ISDIR (st.st_mode);
}

bool makeDirectories (const std::string& path)
{
    // An existing directory ends the recursion with true; an empty path gives false.
    if (path.empty() || isDirectory (path))
        return ! path.empty();

    auto slash = path.find_last_of ('/');
    // slash > 0 stops before recursing on the empty prefix of a path like "/x".
    if (slash != std::string::npos && slash > 0 && ! makeDirectories (path.substr (0, slash)))
        return false;

    // EEXIST is accepted when the path turns out to be a directory, e.g. if another process
    // created it meanwhile.
    return ::mkdir (path.c_str(), 0755) == 0 || (errno == EEXIST && isDirectory (path));
}

//==============================================================================
// File format: one value per line, "<type> <hex bytes or -> <name>", where the
// name escapes '%' and control characters as %XX.
std::string hexOf (const std::vector<std::uint8_t>& data)
{
    // "-" keeps the field non-empty, so an empty value still leaves two spaces to split on. E.g.
    // {0x0A, 0xFF} gives "0AFF".
    if (data.empty())
        return "-";

    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve (data.size() * 2);
    for (auto b : data)
    {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

int hexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool bytesOfHex (const std::string& hex, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 2 != 0)
        return false;

    out.reserve (hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        int hi = hexDigit (hex[i]), lo = hexDigit (hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back (static_cast<std::uint8_t> (hi * 16 + lo));
    }
    return true;
}

std::string escapeName (const std::string& name)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : name)
    {
        // '\n' becomes "%0A", so a name never breaks its line; '%' itself becomes "%25" so
        // unescaping is unambiguous. Spaces stay, since the name is everything after the second
        // space.
        if (c < 0x20 || c == '%' || c == 0x7f)
        {
            s += '%';
            s += digits[c >> 4];
            s += digits[c & 15];
        }
        else
        {
            s += static_cast<char> (c);
        }
    }
    return s;
}

std::string unescapeName (const std::string& s)
{
    std::string name;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // A '%' not followed by two hex digits is kept literally.
        if (s[i] == '%' && i + 2 < s.size())
        {
            int hi = hexDigit (s[i + 1]), lo = hexDigit (s[i + 2]);
            if (hi >= 0 && lo >= 0)
            {
                name += static_cast<char> (hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        name += s[i];
    }
    return name;
}

struct StoredValue
{
    std::string name;
    SettingsValue value;
};

/** Reads a key's values; a line that does not parse is dropped, not fatal. */
bool readValuesFile (const std::string& path, std::vector<StoredValue>& values, bool& exists)
{
    values.clear();
    std::ifstream in (path, std::ios::binary);
    exists = in.is_open();
    if (! exists)
    {
        struct stat st
        {};
        // Only a file that does not exist counts as an empty key; any other open failure is an
        // error.
        return ::stat (path.c_str(), &st) != 0 && errno == ENOENT; // a missing file is an empty key
    }

    std::string line;
    while (std::getline (in, line))
    {
        auto firstSpace = line.find (' ');
        if (firstSpace == std::string::npos)
            continue;
        auto secondSpace = line.find (' ', firstSpace + 1);
        if (secondSpace == std::string::npos)
            continue;

        StoredValue v;
        unsigned long type = 0;
        try
        {
            type = std::stoul (line.substr (0, firstSpace));
        }
        catch (...)
        {
            // A non-numeric type field drops the line.
            continue;
        }

        if (! bytesOfHex (line.substr (firstSpace + 1, secondSpace - firstSpace - 1), v.value.data))
            continue;

        v.value.type = static_cast<SettingsValueType> (type);
        v.name = unescapeName (line.substr (secondSpace + 1));
        values.push_back (std::move (v));
    }

    // getline ending at end of file sets only eof and fail, so only a real stream error fails the
    // read.
    return ! in.bad();
}

bool writeValuesFile (const std::string& folder, const std::vector<StoredValue>& values)
{
    static std::atomic<unsigned> counter { 0 };
    const auto target = folder + "/" + valuesFileName;
    // The pid and counter keep temporary names apart across processes and threads.
    const auto temp = target + ".tmp." + std::to_string (::getpid()) + "." + std::to_string (counter++);

    {
        std::ofstream out (temp, std::ios::binary | std::ios::trunc);
        if (! out.is_open())
            return false;

        for (auto& v : values)
            out << static_cast<std::uint32_t> (v.value.type) << ' ' << hexOf (v.value.data) << ' ' << escapeName (v.name) << '\n';

        out.flush();
        // The stream is checked before renaming, so a partly written file never replaces the
        // values file.
        if (! out.good())
        {
            out.close();
            ::unlink (temp.c_str());
            return false;
        }
    }

    // rename replaces the target in one step, so a reader sees the old file or the new one.
    if (::rename (temp.c_str(), target.c_str()) != 0)
    {
        ::unlink (temp.c_str());
        return false;
    }

    return true;
}

/** Holds the key's advisory lock for a read-modify-write. */
class KeyLock
{
public:
    explicit KeyLock (const std::string& folder)
    {
        m_fd = ::open ((folder + "/" + lockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // Without LOCK_NB this blocks until other writers release the key. If open or flock fails,
        // m_fd stays -1.
        if (m_fd >= 0 && ::flock (m_fd, LOCK_EX) != 0)
        {
            ::close (m_fd);
            m_fd = -1;
        }
    }

    ~KeyLock()
    {
        if (m_fd >= 0)
        {
            ::flock (m_fd, LOCK_UN);
            ::close (m_fd);
        }
    }

    bool isLocked() const { return m_fd >= 0; }

    KeyLock (const KeyLock&) = delete;
    KeyLock& operator= (const KeyLock&) = delete;

private:
    int m_fd = -1;
};

std::vector<StoredValue>::iterator findValue (std::vector<StoredValue>& values, const std::string& name)
{
    // Linear scan; the first case-insensitive match wins.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (equalsIgnoringAsciiCase (it->name, name))
            return it;

    return values.end();
}

} // namespace

//==============================================================================
std::string settingsHiveFolder (SettingsHive hive)
{
    const auto base = hive == SettingsHive::currentUser ? userConfigFolder() : machineConfigFolder();
    return base + "/Tovian Audio/Registry";
}

SettingsStatus readSettingsValue (SettingsHive hive,
                                  const std::string& keyPath,
                                  const std::string& valueName,
                                  SettingsValue& result,
                                  std::size_t maxBytes)
{
    // Cleared first so every failure returns an empty value.
    result = {};
    std::string folder;
    // A malformed key path is reported the same as an absent key.
    if (! keyFolderFor (hive, keyPath, folder) || ! isDirectory (folder))
        return SettingsStatus::keyMissing;

    std::vector<StoredValue> values;
    bool exists = false;
    if (! readValuesFile (folder + "/" + valuesFileName, values, exists))
        return SettingsStatus::failed;

    auto it = findValue (values, valueName);
    if (it == values.end())
        return SettingsStatus::valueMissing;

    // Checked only after a match, so a missing value reports valueMissing even when maxBytes is 0.
    if (it->value.data.size() > maxBytes)
        return SettingsStatus::tooLarge;

    result = std::move (it->value);
    return SettingsStatus::ok;
}

bool writeSettingsValue (SettingsHive hive,
                         const std::string& keyPath,
                         const std::string& valueName,
                         SettingsValueType type,
                         const void* data,
                         std::size_t numBytes)
{
    std::string folder;
    // Creates the key's folders on first write.
    if (! keyFolderFor (hive, keyPath, folder) || ! makeDirectories (folder) || ::access (folder.c_str(), W_OK) != 0)
        return false;

    KeyLock lock (folder);
    if (! lock.isLocked())
        return false;

    std::vector<StoredValue> values;
    bool exists = false;
    if (! readValuesFile (folder + "/" + valuesFileName, values, exists))
        return false;

    auto* bytes = static_cast<const std::uint8_t*> (data);
    // Null data stores an empty value whatever numBytes says.
    SettingsValue v { type, std::vector<std::uint8_t> (bytes, bytes + (bytes != nullptr ? numBytes : 0)) };

    auto it = findValue (values, valueName);
    // An existing value keeps its stored name spelling and position; a new one is appended with
    // the caller's spelling.
    if (it != values.end())
        it->value = std::move (v);
    else
        values.push_back ({ valueName, std::move (v) });

    return writeValuesFile (folder, values);
}

SettingsStatus deleteSettingsValue (SettingsHive hive, const std::string& keyPath, const std::string& valueName)
{
    std::string folder;
    // An unwritable key folder is reported as keyMissing.
    if (! keyFolderFor (hive, keyPath, folder) || ! isDirectory (folder) || ::access (folder.c_str(), W_OK) != 0)
        return SettingsStatus::keyMissing;

    KeyLock lock (folder);
    if (! lock.isLocked())
        return SettingsStatus::failed;

    std::vector<StoredValue> values;
    bool exists = false;
    if (! readValuesFile (folder + "/" + valuesFileName, values, exists))
        return SettingsStatus::failed;

    auto it = findValue (values, valueName);
    if (it == values.end())
        return SettingsStatus::valueMissing;

    values.erase (it);
    return writeValuesFile (folder, values) ? SettingsStatus::ok : SettingsStatus::failed;
}

} // namespace zu::platform

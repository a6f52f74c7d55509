#pragma once

#include <string>

/** Loading a shared library at run time and looking up its C entry points
    (what LoadLibrary / GetProcAddress / FreeLibrary do on Windows).
    Not thread-safe per object; any thread may use its own object.
*/
namespace zu::platform
{

class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { close(); }

    DynamicLibrary (DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator= (DynamicLibrary&& other) noexcept;
    DynamicLibrary (const DynamicLibrary&) = delete;
    DynamicLibrary& operator= (const DynamicLibrary&) = delete;

    /** Opens the library at this path (closing any open one); false when it cannot be loaded. */
    bool open (const std::string& path);

    /** Releases the library (the system unloads it when no one else holds it). */
    void close();

    bool isOpen() const { return m_handle != nullptr; }

    /** The entry point of that name, or nullptr. */
    void* findSymbol (const char* name) const;

    /** The system's text for the last failure of open() or findSymbol(). */
    const std::string& getLastError() const { return m_lastError; }

    /** The handle the system gave, for callers that keep it as an opaque value. */
    void* getNativeHandle() const { return m_handle; }

private:
    void* m_handle = nullptr;
    mutable std::string m_lastError;
};

} // namespace zu::platform

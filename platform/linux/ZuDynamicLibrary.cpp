/*
 * Wraps dlopen, dlsym and dlclose around one handle that the object owns. open loads eagerly and
 * keeps dlerror's text on failure, and findSymbol keeps the reason a lookup failed. Moves hand the
 * handle over and leave nullptr behind, so only one object closes it.
 */
#include "zu_platform/ZuDynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace zu::platform
{

DynamicLibrary::DynamicLibrary (DynamicLibrary&& other) noexcept
    : m_handle (std::exchange (other.m_handle, nullptr)),
      m_lastError (std::move (other.m_lastError))
{
}

DynamicLibrary& DynamicLibrary::operator= (DynamicLibrary&& other) noexcept
{
    if (this != &other)
    {
        // The handle held now is released first, so that taking over the other's does not leak it.
        close();
        m_handle = std::exchange (other.m_handle, nullptr);
        m_lastError = std::move (other.m_lastError);
    }
    return *this;
}

bool DynamicLibrary::open (const std::string& path)
{
    close();
    // RTLD_LOCAL keeps the library's symbols out of the global namespace, as a
    // Windows DLL's are.
    m_handle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
    {
        const char* error = ::dlerror();
        m_lastError = error != nullptr ? error : "unknown error";
        return false;
    }

    m_lastError.clear();
    return true;
}

void DynamicLibrary::close()
{
    if (m_handle != nullptr)
        ::dlclose (std::exchange (m_handle, nullptr));
}

void* DynamicLibrary::findSymbol (const char* name) const
{
    if (m_handle == nullptr || name == nullptr)
        return nullptr;

    ::dlerror();
    // dlerror was just called to clear any earlier error, so the text read after a null result
    // belongs to this lookup alone.
    void* symbol = ::dlsym (m_handle, name);
    if (symbol == nullptr)
    {
        const char* error = ::dlerror();
        m_lastError = error != nullptr ? error : "symbol not found";
    }
    return symbol;
}

} // namespace zu::platform

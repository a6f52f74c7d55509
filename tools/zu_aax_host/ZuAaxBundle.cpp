/*
 * Loads a shared library with dlopen, then looks up each ACF entry point by name into a typed
 * function pointer. The first failure is kept in m_error, whether dlopen or a missing symbol
 * caused it. loaded() is true only when a handle exists and no error was recorded. Each wrapper
 * forwards to its pointer, or returns AAX_ERROR_NULL_OBJECT when the lookup found nothing, so a
 * partly loaded library still answers for the entry points it has.
 */
#include "ZuAaxBundle.h"

#include <dlfcn.h>

ZuAaxBundle::ZuAaxBundle (const std::string& path)
{
    // RTLD_NOW resolves every undefined symbol here, so unresolved imports fail at load rather
    // than at a first call; RTLD_LOCAL keeps the library's symbols from satisfying libraries
    // loaded later.
    m_handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
    {
        const char* reason = dlerror();
        // The handle stays null, so the destructor skips dlclose and every entry pointer stays
        // null.
        m_error = reason != nullptr ? reason : "dlopen failed";
        return;
    }
    // Lookups continue past a miss, so each entry point that was found stays callable.
    m_getSdkVersion = find<SdkVersionEntry> ("ACFGetSDKVersion");
    m_startup = find<UnknownEntry> ("ACFStartup");
    m_shutdown = find<UnknownEntry> ("ACFShutdown");
    m_canUnloadNow = find<UnknownEntry> ("ACFCanUnloadNow");
    m_getClassFactory = find<ClassFactoryEntry> ("ACFGetClassFactory");
    m_registerComponent = find<RegisterComponentEntry> ("ACFRegisterComponent");
    m_registerPlugin = find<RegisterPluginEntry> ("ACFRegisterPlugin");
}

ZuAaxBundle::~ZuAaxBundle()
{
    if (m_handle != nullptr)
        dlclose (m_handle);
}

template <typename Entry>
Entry ZuAaxBundle::find (const char* name)
{
    auto* symbol = dlsym (m_handle, name);
    // Only the first missing name is recorded; later misses leave the message as it is.
    if (symbol == nullptr && m_error.empty())
        m_error = std::string ("no entry point ") + name;
    return reinterpret_cast<Entry> (symbol);
}

bool ZuAaxBundle::loaded() const noexcept { return m_handle != nullptr && m_error.empty(); }

AAX_Result ZuAaxBundle::getSdkVersion (uint64_t* version) const
{
    return m_getSdkVersion != nullptr ? m_getSdkVersion (version) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ZuAaxBundle::startup (IACFUnknown* hostUnknown) const
{
    return m_startup != nullptr ? m_startup (hostUnknown) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ZuAaxBundle::shutdown (IACFUnknown* hostUnknown) const
{
    return m_shutdown != nullptr ? m_shutdown (hostUnknown) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ZuAaxBundle::canUnloadNow (IACFUnknown* hostUnknown) const
{
    return m_canUnloadNow != nullptr ? m_canUnloadNow (hostUnknown) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ZuAaxBundle::getClassFactory (IACFUnknown* hostUnknown, void** result) const
{
    // Both Uid arguments are passed as null.
    return m_getClassFactory != nullptr ? m_getClassFactory (hostUnknown, nullptr, nullptr, result) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ZuAaxBundle::registerComponent (IACFUnknown* hostUnknown, void** result) const
{
    return m_registerComponent != nullptr ? m_registerComponent (hostUnknown, nullptr, result) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ZuAaxBundle::registerPlugin (IACFUnknown* hostUnknown, IACFUnknown** result) const
{
    return m_registerPlugin != nullptr ? m_registerPlugin (hostUnknown, result) : AAX_ERROR_NULL_OBJECT;
}

#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <cstdint>
#include <string>

/** A plug-in library loaded as an AAX host loads it: dlopen, then the seven
    ACF entry points looked up by name. Each call goes straight to the
    library; a missing entry point answers AAX_ERROR_NULL_OBJECT.

    Threads: load and unload on one thread; the entry points as the library
    allows (startup and shutdown apart from everything else).
*/
class ZuAaxBundle
{
public:
    /** Loads the library at path (a .so file); see loaded() and error(). */
    explicit ZuAaxBundle (const std::string& path);
    /** Unloads the library. */
    ~ZuAaxBundle();

    ZuAaxBundle (const ZuAaxBundle&) = delete;
    ZuAaxBundle& operator= (const ZuAaxBundle&) = delete;

    /** Whether the library and all seven entry points were found. */
    bool loaded() const noexcept;
    /** Why loading failed, or "". */
    const std::string& error() const noexcept { return m_error; }

    AAX_Result getSdkVersion (uint64_t* version) const;
    AAX_Result startup (IACFUnknown* hostUnknown) const;
    AAX_Result shutdown (IACFUnknown* hostUnknown) const;
    AAX_Result canUnloadNow (IACFUnknown* hostUnknown) const;
    AAX_Result getClassFactory (IACFUnknown* hostUnknown, void** result) const;
    AAX_Result registerComponent (IACFUnknown* hostUnknown, void** result) const;
    /** The plug-in definition comes back in result, with a reference the caller gives back. */
    AAX_Result registerPlugin (IACFUnknown* hostUnknown, IACFUnknown** result) const;

private:
    using SdkVersionEntry = AAX_Result (*) (uint64_t*);
    using UnknownEntry = AAX_Result (*) (IACFUnknown*);
    using ClassFactoryEntry = AAX_Result (*) (IACFUnknown*, const zu::aax::Uid*, const zu::aax::Uid*, void**);
    using RegisterComponentEntry = AAX_Result (*) (IACFUnknown*, const zu::aax::Uid*, void**);
    using RegisterPluginEntry = AAX_Result (*) (IACFUnknown*, IACFUnknown**);

    template <typename Entry>
    Entry find (const char* name);

    void* m_handle = nullptr;
    std::string m_error;
    SdkVersionEntry m_getSdkVersion = nullptr;
    UnknownEntry m_startup = nullptr;
    UnknownEntry m_shutdown = nullptr;
    UnknownEntry m_canUnloadNow = nullptr;
    ClassFactoryEntry m_getClassFactory = nullptr;
    RegisterComponentEntry m_registerComponent = nullptr;
    RegisterPluginEntry m_registerPlugin = nullptr;
};

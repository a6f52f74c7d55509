// The ACF entry points an AAX host loads the bundle by. Compiled into each
// bundle itself (never taken from a static library, where nothing would
// refer to them) over the product identity the bundle defines.

#include "JuceAAX_GUI.h"
#include "JuceAAX_Processor.h"
#include "TovianAudiosuiteProcessor.h"
#include "ZuAaxProductEntry.h"
#include "ZuAaxRegistration.h"

#include "AAX_CHostTrace.h"
#include "CACFUnknown.h"

#include <cstdint>

namespace
{
constexpr uint64_t sdkVersion = 0x00000204013449EAull;
constexpr AAX_Result exceptionResult = (AAX_Result) 0x8000FFFFu;

/** Runs body; any exception leaving it becomes 0x8000FFFF. */
template <typename Body>
AAX_Result guarded (Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return exceptionResult;
    }
}

/** The host's creation callback for an instance's effect parameters
    (null when the product processor cannot be built). */
IACFUnknown* createEffectParameters()
{
    try
    {
        AAX_IEffectParameters* parameters = new AAXClasses::JuceAAX_Processor (zuAaxProductIdentity().createProcessor);
        return parameters;
    }
    catch (...)
    {
        return nullptr;
    }
}

/** The host's creation callback for an instance's view. */
IACFUnknown* createEffectGUI()
{
    try
    {
        AAX_IACFEffectGUI* gui = new AAXClasses::JuceAAX_GUI();
        return gui;
    }
    catch (...)
    {
        return nullptr;
    }
}

/** The host's creation callback for an instance's AudioSuite processor. */
IACFUnknown* createHostProcessor()
{
    try
    {
        AAX_IACFHostProcessor* processor = new AAXClasses::TovianAudiosuiteProcessor();
        return processor;
    }
    catch (...)
    {
        return nullptr;
    }
}

/** The process procedure as the host calls it: the contexts are opaque to it. */
void processContexts (void* const* first, void* const* end)
{
    AAXClasses::JuceAAX_Processor::processContexts (reinterpret_cast<zu::aax::AaxProcessContext* const*> (first),
                                                    reinterpret_cast<zu::aax::AaxProcessContext* const*> (end));
}

/** What ACFRegisterPlugin runs, for this bundle's product. */
AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFUnknown** result)
{
    zu::aax::ZuAaxCallbacks callbacks;
    callbacks.createEffectParameters = reinterpret_cast<zu::aax::ProcPtr> (&createEffectParameters);
    callbacks.createGui = reinterpret_cast<zu::aax::ProcPtr> (&createEffectGUI);
    callbacks.createHostProcessor = reinterpret_cast<zu::aax::ProcPtr> (&createHostProcessor);
    callbacks.process = reinterpret_cast<zu::aax::ProcPtr> (&processContexts);
    return zu::aax::AAXRegisterPlugin (hostUnknown, result, zuAaxProductIdentity(), callbacks);
}

} // namespace

extern "C" {
__attribute__ ((visibility ("default"))) AAX_Result ACFGetSDKVersion (uint64_t* version)
{
    return guarded ([version] {
        if (version == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *version = sdkVersion;
        return AAX_SUCCESS;
    });
}

__attribute__ ((visibility ("default"))) AAX_Result ACFStartup (IACFUnknown* hostUnknown)
{
    return guarded ([hostUnknown] {
        AAX_CHostTrace::Set (hostUnknown);
        return AAX_SUCCESS;
    });
}

__attribute__ ((visibility ("default"))) AAX_Result ACFShutdown (IACFUnknown*)
{
    return guarded ([] {
        AAX_CHostTrace::Set (nullptr);
        return AAX_SUCCESS;
    });
}

__attribute__ ((visibility ("default"))) AAX_Result ACFCanUnloadNow (IACFUnknown*)
{
    return guarded ([] { return (AAX_Result) CACFUnknown::GetLiveObjectCount(); });
}

__attribute__ ((visibility ("default"))) AAX_Result ACFGetClassFactory (IACFUnknown*, const zu::aax::Uid*, const zu::aax::Uid*, void** result)
{
    return guarded ([result] {
        if (result != nullptr)
            *result = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    });
}

__attribute__ ((visibility ("default"))) AAX_Result ACFRegisterComponent (IACFUnknown*, const zu::aax::Uid*, void** result)
{
    return guarded ([result] {
        if (result != nullptr)
            *result = nullptr;
        return AAX_SUCCESS;
    });
}

__attribute__ ((visibility ("default"))) AAX_Result ACFRegisterPlugin (IACFUnknown* hostUnknown, IACFUnknown** result)
{
    return guarded ([hostUnknown, result] { return AAXRegisterPlugin (hostUnknown, result); });
}
}

/*
 * Wraps the host's component descriptor, created through the host's component factory, and
 * forwards each registration call to it. Later interfaces are looked up on the same object and
 * used when present. It owns the property maps it creates and can copy one map's properties into a
 * new one. When the host lacks the newest interface, it registers native and DSP process
 * procedures itself by reading their entry points from a property map.
 */
#include "AAX_VComponentDescriptor.h"

#include "AAX_CHostTrace.h"
#include "AAX_VPropertyMap.h"

namespace uid = zu::aax::uid;
using zu::aax::Opaque;

namespace
{
// Host property numbers read when registering process procedures by hand.
constexpr int32_t nativeTypeId = 13;
constexpr int32_t nativeTypeIdSecond = 14;
constexpr int32_t dspTypeId = 15;
constexpr int32_t nativeProcessProc = 36;
constexpr int32_t nativeInstanceInitProc = 37;
constexpr int32_t nativeBackgroundProc = 38;
constexpr int32_t dspFileName = 39;
constexpr int32_t dspProcessProc = 40;
constexpr int32_t dspInstanceInitProc = 41;
constexpr int32_t dspBackgroundProc = 42;
constexpr int32_t nativeAudioBufferLength = 54;

// The range a duplicated map copies.
constexpr int32_t firstCopiedProperty = 10;
// The bounds are inclusive, so a copy visits 392 property numbers; anything outside them is not
// copied.
constexpr int32_t lastCopiedProperty = 401;

constexpr const char* assertionSource = "..\\..\\source\\AAX_VComponentDescriptor";

// Lets a null map travel to the host as a null object instead of being dereferenced.
IACFUnknown* hostObjectOf (const AAX_VPropertyMap* map) { return map != nullptr ? map->GetIUnknown() : nullptr; }

// Returns null both when the property is absent and when it holds null, so an optional procedure
// simply passes null on.
const void* pointerProperty (const AAX_VPropertyMap& map, int32_t property)
{
    const void* value = nullptr;
    return map.GetPointerProperty (property, &value) ? value : nullptr;
}

// Asks for an integer value and discards it; only whether the lookup succeeded matters.
bool hasProperty (const AAX_VPropertyMap& map, int32_t property)
{
    int32_t value = 0;
    return map.GetProperty (property, &value);
}

// Works like pointerProperty but also traces an error naming the missing property. The caller
// still gets null and carries on.
const void* requiredPointerProperty (const AAX_VPropertyMap& map, int32_t property, const char* name)
{
    const void* value = nullptr;
    if (! map.GetPointerProperty (property, &value))
    {
        AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for %s", name);
        return nullptr;
    }
    return value;
}

// Turns a stored data pointer back into a procedure pointer; null stays null.
zu::aax::ProcPtr asProc (const void* pointer) { return reinterpret_cast<zu::aax::ProcPtr> (const_cast<void*> (pointer)); }
const char* asText (const void* pointer) { return static_cast<const char*> (pointer); }
} // namespace

AAX_VComponentDescriptor::AAX_VComponentDescriptor (IACFUnknown* hostUnknown)
{
    m_hostUnknown.assign (hostUnknown);

    ZuAaxRef<IACFComponentFactory> factory;
    // Without a component factory every reference stays empty, so each forward answers its
    // fallback code.
    if (factory.query (hostUnknown, uid::componentFactory) != AAX_SUCCESS)
        return;

    // The later interfaces are queried only on a descriptor that was created. Each stays empty if
    // the host's object lacks it, and that decides which path AddProcessProc takes.
    if (m_descriptor.create (factory.get(), uid::componentDescriptorComponent, uid::componentDescriptorV1) == AAX_SUCCESS && m_descriptor)
    {
        m_descriptorV2.query (m_descriptor.get(), uid::componentDescriptorV2);
        m_descriptorV3.query (m_descriptor.get(), uid::componentDescriptorV3);
    }
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor() = default;

// The host's order differs from ours: ops 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, (v2) 17, 12, 16, 13, 2.
AAX_Result AAX_VComponentDescriptor::Slot01 (Opaque a) { return m_descriptor ? m_descriptor->Op01 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::AddAudioIn (int32_t field) { return m_descriptor ? m_descriptor->AddAudioIn (field) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::AddAudioOut (int32_t field) { return m_descriptor ? m_descriptor->AddAudioOut (field) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength (int32_t field) { return m_descriptor ? m_descriptor->AddAudioBufferLength (field) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::Slot05 (Opaque a) { return m_descriptor ? m_descriptor->Op06 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::Slot06 (Opaque a) { return m_descriptor ? m_descriptor->Op07 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::AddSideChainIn (int32_t field) { return m_descriptor ? m_descriptor->AddSideChainIn (field) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::AddDataInPort (int32_t field, uint32_t size, int32_t kind) { return m_descriptor ? m_descriptor->AddDataInPort (field, size, kind) : AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem (int32_t field, int32_t stemFormat, const char* name)
{
    return m_descriptor ? m_descriptor->AddAuxOutputStem (field, stemFormat, name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData (int32_t field, uint32_t size, uint32_t options)
{
    return m_descriptor ? m_descriptor->AddPrivateData (field, size, options) : AAX_ERROR_NULL_OBJECT;
}

// This is the only forward tied to the second interface, and the only one that reports a missing
// interface as AAX_ERROR_UNIMPLEMENTED instead of a null object.
AAX_Result AAX_VComponentDescriptor::Slot11 (Opaque a) { return m_descriptorV2 ? m_descriptorV2->Op17 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VComponentDescriptor::Slot12 (Opaque a) { return m_descriptor ? m_descriptor->Op12 (a) : AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_VComponentDescriptor::AddMeters (int32_t field, const uint32_t* meterIds, uint32_t meterCount)
{
    return m_descriptor ? m_descriptor->AddMeters (field, meterIds, meterCount) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::Slot14 (Opaque a) { return m_descriptor ? m_descriptor->Op13 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VComponentDescriptor::Slot15 (Opaque a) { return m_descriptor ? m_descriptor->Op02 (a) : AAX_ERROR_NULL_OBJECT; }

AAX_VPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    m_propertyMaps.push_back (AAX_VPropertyMap::Create (m_hostUnknown.get()));
    return m_propertyMaps.back().get();
}

AAX_VPropertyMap* AAX_VComponentDescriptor::DuplicatePropertyMap (const AAX_VPropertyMap& source)
{
    // The copy is a new map owned here like any other, so the returned pointer lives as long as
    // this descriptor.
    auto* copy = NewPropertyMap();
    if (copy == nullptr)
        return nullptr;

    for (int32_t property = firstCopiedProperty; property <= lastCopiedProperty; ++property)
    {
        int32_t value = 0;
        const void* pointer = nullptr;
        // An integer value wins: the pointer form is read only when the integer lookup fails, so
        // each number is copied at most once and in the form it is found.
        if (source.GetProperty (property, &value))
            copy->AddProperty (property, value);
        else if (source.GetPointerProperty (property, &pointer))
            copy->AddPointerProperty (property, pointer);
    }
    return copy;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native (zu::aax::ProcPtr process, AAX_VPropertyMap* properties, zu::aax::ProcPtr instanceInit, zu::aax::ProcPtr background, uint32_t* procId)
{
    return m_descriptor ? m_descriptor->AddProcessProc_Native (process, hostObjectOf (properties), instanceInit, background, procId) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_TI (const char* dllFileName, const char* processName, AAX_VPropertyMap* properties, const char* instanceInitName, const char* backgroundName, uint32_t* procId)
{
    return m_descriptor ? m_descriptor->AddProcessProc_TI (dllFileName, processName, hostObjectOf (properties), instanceInitName, backgroundName, procId) : AAX_ERROR_NULL_OBJECT;
}

// Fills procIds with the new procedure ids followed by a 0, and capacity has to count that 0.
AAX_Result AAX_VComponentDescriptor::AddProcessProc (AAX_VPropertyMap* properties, uint32_t* procIds, int32_t capacity)
{
    // With the third interface the host registers the procedures from the map itself, and the
    // manual path below is not used.
    if (m_descriptorV3)
        return m_descriptorV3->AddProcessProc (hostObjectOf (properties), procIds, capacity);

    // The manual path needs both a descriptor and a map to read; without either, the call answers
    // AAX_ERROR_NULL_OBJECT.
    if (m_descriptor && properties != nullptr)
        return ManuallyAddProcessProcs (*properties, procIds, capacity);

    return AAX_ERROR_NULL_OBJECT;
}

//==============================================================================
AAX_Result AAX_VComponentDescriptor::ManuallyAddProcessProcs (AAX_VPropertyMap& properties, uint32_t* procIds, int32_t capacity)
{
    // Collects at most two ids: the native one first, then the DSP one, in the order the branches
    // run.
    std::vector<uint32_t> ids;

    // Either native type property starts native registration; the property's value is not read.
    if (hasProperty (properties, nativeTypeId) || hasProperty (properties, nativeTypeIdSecond))
    {
        const auto* process = requiredPointerProperty (properties, nativeProcessProc, "AAX_eProperty_NativeProcessProc");
        const auto* instanceInit = pointerProperty (properties, nativeInstanceInitProc);
        const auto* background = pointerProperty (properties, nativeBackgroundProc);

        // A map that holds the native buffer length is registered through a copy without it.
        AAX_VPropertyMap* chosen = &properties;
        // The caller's map is never changed; the property is removed from a copy. If the copy
        // cannot be made, the original map is used as it is.
        if (hasProperty (properties, nativeAudioBufferLength))
        {
            auto* copy = DuplicatePropertyMap (properties);
            if (copy != nullptr && copy->GetIUnknown() != nullptr)
            {
                // DuplicatePropertyMap should have carried the property over. If it did not, an
                // assertion is reported and the original map is kept.
                if (! hasProperty (*copy, nativeAudioBufferLength))
                {
                    AAX_CHostTrace::ReportAssertion (assertionSource, 89, "0 != gotPropertySuccess");
                }
                else
                {
                    // A failed removal is reported, but the copy is still used.
                    if (copy->RemoveProperty (nativeAudioBufferLength) != AAX_SUCCESS)
                        AAX_CHostTrace::ReportAssertion (assertionSource, 93, "AAX_SUCCESS == removeNativeAudioBufferLengthResult");
                    chosen = copy;
                }
            }
        }

        uint32_t id = 0;
        // A failure here returns at once, before any DSP registration and without writing to
        // procIds.
        const AAX_Result result = AddProcessProc_Native (asProc (process), chosen, asProc (instanceInit), asProc (background), &id);
        if (result != AAX_SUCCESS)
            return result;
        ids.push_back (id);
    }

    // Runs whether or not native registration ran, so one map can yield both a native and a DSP
    // procedure.
    if (hasProperty (properties, dspTypeId))
    {
        const auto* fileName = requiredPointerProperty (properties, dspFileName, "AAX_eProperty_TIDLLFileName");
        const auto* process = requiredPointerProperty (properties, dspProcessProc, "AAX_eProperty_TIProcessProc");
        const auto* instanceInit = pointerProperty (properties, dspInstanceInitProc);
        const auto* background = pointerProperty (properties, dspBackgroundProc);

        uint32_t id = 0;
        // The DSP path always passes the caller's own map, never a copy.
        const AAX_Result result = AddProcessProc_TI (asText (fileName), asText (process), &properties, asText (instanceInit), asText (background), &id);
        if (result != AAX_SUCCESS)
            return result;
        ids.push_back (id);
    }

    // A null procIds skips the output, and the call still reports success once registration has
    // worked.
    if (procIds != nullptr)
    {
        // Room for the ids and the 0 that ends them.
        if ((int64_t) ids.size() >= (int64_t) capacity)
            return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;

        // For example, two ids need a capacity of 3, giving procIds {nativeId, dspId, 0}. With a
        // capacity of 2 the check above fails with AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW after both
        // procedures are already registered.
        for (size_t i = 0; i < ids.size(); ++i)
            procIds[i] = ids[i];
        procIds[ids.size()] = 0;
    }
    // Also reached when the map has no native or DSP type property. Nothing is registered, and
    // procIds, if given, holds just the terminating 0.
    return AAX_SUCCESS;
}

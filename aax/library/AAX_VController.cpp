/*
 * Wraps the host's controller in its three versions, its two page-table factories and its
 * component factory, each asked for separately from one host object in the constructor and left
 * unchanged afterwards. Each operation tests the field of the version that has it and either
 * forwards or answers without calling: AAX_ERROR_NULL_OBJECT for version 1 operations,
 * AAX_ERROR_UNIMPLEMENTED for versions 2 and 3. The page-table slots make a blank host table
 * through the component factory, have a page-table factory fill it, and hand back a new
 * AAX_VPageTable built on it.
 */
#include "AAX_VController.h"

#include "AAX_VPageTable.h"

namespace uid = zu::aax::uid;
using zu::aax::Opaque;

AAX_VController::AAX_VController (IACFUnknown* hostUnknown)
{
    // With no host every field stays empty, so each forward answers its default and each
    // page-table slot returns null.
    if (hostUnknown == nullptr)
        return;

    // Each independently: a host may offer any subset.
    m_controller.query (hostUnknown, uid::controllerV1);
    m_controllerV2.query (hostUnknown, uid::controllerV2);
    m_controllerV3.query (hostUnknown, uid::controllerV3);
    m_pageTableFactory.query (hostUnknown, uid::pageTableFactoryV1);
    m_pageTableFactoryV2.query (hostUnknown, uid::pageTableFactoryV2);
    // Only makePageTable uses this, to make the blank table that a page-table factory then fills.
    m_componentFactory.query (hostUnknown, uid::componentFactory);
}

AAX_VController::~AAX_VController() = default;

AAX_Result AAX_VController::Slot01 (Opaque a) { return m_controller ? m_controller->Op01 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::GetSampleRate (float* sampleRate) const { return m_controller ? m_controller->GetSampleRate (sampleRate) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::GetInputStemFormat (int32_t* stemFormat) const { return m_controller ? m_controller->GetInputStemFormat (stemFormat) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::GetOutputStemFormat (int32_t* stemFormat) const { return m_controller ? m_controller->GetOutputStemFormat (stemFormat) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot05 (Opaque a) { return m_controller ? m_controller->Op05 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot06 (Opaque a) { return m_controller ? m_controller->Op06 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot07 (Opaque a) { return m_controller ? m_controller->Op07 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::SetSignalLatency (int32_t samples) { return m_controller ? m_controller->SetSignalLatency (samples) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot09 (Opaque a) { return m_controller ? m_controller->Op09 (a) : AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_VController::PostPacket (int32_t fieldIndex, const void* payload, uint32_t payloadSize)
{
    return m_controller ? m_controller->PostPacket (fieldIndex, payload, payloadSize) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::Slot11 (Opaque a) { return m_controllerV2 ? m_controllerV2->Op18 (a, nullptr, nullptr) : AAX_ERROR_UNIMPLEMENTED; }
// The same host operation as Slot11, here with all three arguments taken from the caller.
AAX_Result AAX_VController::Slot12 (Opaque a, Opaque b, Opaque c) { return m_controllerV2 ? m_controllerV2->Op18 (a, b, c) : AAX_ERROR_UNIMPLEMENTED; }

// The host's order differs from ours from here on: 11, 12, 13, 16, 14, 15, 17.
AAX_Result AAX_VController::Slot13 (Opaque a) { return m_controller ? m_controller->Op11 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot14 (Opaque a) { return m_controller ? m_controller->Op12 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot15 (Opaque a) { return m_controller ? m_controller->Op13 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot16 (Opaque a) { return m_controller ? m_controller->Op16 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot17 (Opaque a) { return m_controller ? m_controller->Op14 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot18 (Opaque a) { return m_controller ? m_controller->Op15 (a) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VController::Slot19 (Opaque a) { return m_controller ? m_controller->Op17 (a) : AAX_ERROR_NULL_OBJECT; }

// Unlike its neighbours this slot needs version 2, so it answers AAX_ERROR_UNIMPLEMENTED on a host
// with version 1 alone.
AAX_Result AAX_VController::Slot20 (Opaque a) { return m_controllerV2 ? m_controllerV2->Op19 (a) : AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_VController::Slot21 (int64_t* value)
{
    if (m_controllerV2)
        return m_controllerV2->Op20 (value);

    // A null pointer is allowed here and is simply not written.
    if (value != nullptr)
        *value = 0;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::Slot22 (Opaque a) { return m_controllerV2 ? m_controllerV2->Op21 (a) : AAX_ERROR_UNIMPLEMENTED; }
// The versions are queried independently, so a host offering version 3 but not version 2 still
// serves this slot and GetIsAudioSuite.
AAX_Result AAX_VController::Slot23 (Opaque a) { return m_controllerV3 ? m_controllerV3->Op22 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VController::GetIsAudioSuite (bool* isAudioSuite) const { return m_controllerV3 ? m_controllerV3->GetIsAudioSuite (isAudioSuite) : AAX_ERROR_UNIMPLEMENTED; }

//==============================================================================
template <class Factory, class Call>
AAX_IPageTable* AAX_VController::makePageTable (Factory* factory, Call call)
{
    // A missing factory version means null at once, before any table is made.
    if (factory == nullptr)
        return nullptr;

    // The host fills an empty table that we make through its own factory.
    ZuAaxRef<AAX_IACFPageTable_V2> table;
    // The result of create is not tested here; a table that was not made leaves table empty, and
    // the test below then returns null.
    table.create (m_componentFactory.get(), uid::pageTableComponent, uid::pageTableV2);

    // Both tests must pass: a failing factory call or an empty table each give the caller null.
    if (call (*factory, table.get()) != AAX_SUCCESS || ! table)
        return nullptr;

    // The wrapper takes references of its own; ours goes with 'table'.
    return new AAX_VPageTable (table.get());
}

AAX_IPageTable* AAX_VController::Slot25 (Opaque a)
{
    // Slots 25 and 26 use the version 1 factory (Op01, Op02); slots 27 and 28 use version 2 (Op03,
    // Op04). Each lambda captures the argument by value.
    return makePageTable (m_pageTableFactory.get(), [a] (AAX_IACFPageTableFactory& f, IACFUnknown* t) { return f.Op01 (a, t); });
}

AAX_IPageTable* AAX_VController::Slot26 (Opaque a)
{
    return makePageTable (m_pageTableFactory.get(), [a] (AAX_IACFPageTableFactory& f, IACFUnknown* t) { return f.Op02 (a, t); });
}

AAX_IPageTable* AAX_VController::Slot27 (Opaque a)
{
    // Without the version 2 factory this returns null even when the version 1 factory is there.
    return makePageTable (m_pageTableFactoryV2.get(), [a] (AAX_IACFPageTableFactory_V2& f, IACFUnknown* t) { return f.Op03 (a, t); });
}

AAX_IPageTable* AAX_VController::Slot28 (Opaque a)
{
    return makePageTable (m_pageTableFactoryV2.get(), [a] (AAX_IACFPageTableFactory_V2& f, IACFUnknown* t) { return f.Op04 (a, t); });
}

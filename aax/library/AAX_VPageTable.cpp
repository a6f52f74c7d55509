/*
 * Wraps one host page table in its two versions, each queried separately from the same object.
 * Slots 1 to 9 forward to version 1 and slots 10 to 17 to version 2; a missing version answers
 * AAX_ERROR_UNIMPLEMENTED for each of them, version 1 included, instead of the
 * AAX_ERROR_NULL_OBJECT other wrappers give for their first version. IsValid reports whether
 * either version was found.
 */
#include "AAX_VPageTable.h"

using zu::aax::Opaque;

AAX_VPageTable::AAX_VPageTable (IACFUnknown* hostUnknown)
{
    // With no host object both fields stay empty and IsValid is false.
    if (hostUnknown == nullptr)
        return;

    m_pageTable.query (hostUnknown, zu::aax::uid::pageTableV1);
    // Queried independently of version 1, so a table offering only version 2 serves slots 10 to 17
    // while slots 1 to 9 answer AAX_ERROR_UNIMPLEMENTED.
    m_pageTableV2.query (hostUnknown, zu::aax::uid::pageTableV2);
}

AAX_VPageTable::~AAX_VPageTable() = default;

AAX_Result AAX_VPageTable::Slot01 (Opaque a) { return m_pageTable ? m_pageTable->Op01 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot02 (Opaque a) { return m_pageTable ? m_pageTable->Op02 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot03 (Opaque a) { return m_pageTable ? m_pageTable->Op03 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot04 (Opaque a) { return m_pageTable ? m_pageTable->Op04 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot05 (Opaque a) { return m_pageTable ? m_pageTable->Op05 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot06 (Opaque a) { return m_pageTable ? m_pageTable->Op06 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot07 (Opaque a) { return m_pageTable ? m_pageTable->Op07 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot08 (Opaque a) { return m_pageTable ? m_pageTable->Op08 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot09 (Opaque a) { return m_pageTable ? m_pageTable->Op09 (a) : AAX_ERROR_UNIMPLEMENTED; }
// The first slot served by version 2; all slots from here to 17 test only that field.
AAX_Result AAX_VPageTable::Slot10 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op10 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot11 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op11 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot12 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op12 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot13 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op13 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot14 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op14 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot15 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op15 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot16 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op16 (a) : AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_VPageTable::Slot17 (Opaque a) { return m_pageTableV2 ? m_pageTableV2->Op17 (a) : AAX_ERROR_UNIMPLEMENTED; }

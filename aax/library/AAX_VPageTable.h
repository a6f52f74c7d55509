#pragma once

#include "AAX_IPageTable.h"
#include "ZuAaxRef.h"

/** A host page table in the versions it offers: slots 1 to 9 go to version
    1, 10 to 17 to version 2, each answering -20009 when that version is
    missing (the first version's included).

    Owned by whoever made it (a controller's page-table factory hands it to
    its caller; the effect parameters make one for the length of a call).

    Threads: any; fields change only in construction and destruction.
*/
class AAX_VPageTable : public AAX_IPageTable
{
public:
    /** @param hostUnknown the host's page table; may be null. */
    explicit AAX_VPageTable (IACFUnknown* hostUnknown);
    ~AAX_VPageTable() override;

    AAX_VPageTable (const AAX_VPageTable&) = delete;
    AAX_VPageTable& operator= (const AAX_VPageTable&) = delete;

    /** Whether the host's page table answered at all. */
    bool IsValid() const noexcept { return m_pageTable || m_pageTableV2; }

    //==============================================================================
    AAX_Result Slot01 (zu::aax::Opaque) override;
    AAX_Result Slot02 (zu::aax::Opaque) override;
    AAX_Result Slot03 (zu::aax::Opaque) override;
    AAX_Result Slot04 (zu::aax::Opaque) override;
    AAX_Result Slot05 (zu::aax::Opaque) override;
    AAX_Result Slot06 (zu::aax::Opaque) override;
    AAX_Result Slot07 (zu::aax::Opaque) override;
    AAX_Result Slot08 (zu::aax::Opaque) override;
    AAX_Result Slot09 (zu::aax::Opaque) override;
    AAX_Result Slot10 (zu::aax::Opaque) override;
    AAX_Result Slot11 (zu::aax::Opaque) override;
    AAX_Result Slot12 (zu::aax::Opaque) override;
    AAX_Result Slot13 (zu::aax::Opaque) override;
    AAX_Result Slot14 (zu::aax::Opaque) override;
    AAX_Result Slot15 (zu::aax::Opaque) override;
    AAX_Result Slot16 (zu::aax::Opaque) override;
    AAX_Result Slot17 (zu::aax::Opaque) override;

private:
    ZuAaxRef<AAX_IACFPageTable> m_pageTable;
    ZuAaxRef<AAX_IACFPageTable_V2> m_pageTableV2;
};

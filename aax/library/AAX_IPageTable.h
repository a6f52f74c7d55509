#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

/** The library's view of a host page table (control-surface layouts). Nothing
    in the library fills one; the operations only pass through.

    Threads: any; the host decides what each call may do where.
*/
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;

    virtual AAX_Result Slot01 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot02 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot03 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot04 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot05 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot06 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot07 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot08 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot09 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot10 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot11 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot12 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot13 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot14 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot15 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot16 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot17 (zu::aax::Opaque) = 0;
};

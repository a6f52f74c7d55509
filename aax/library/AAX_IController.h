#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

class AAX_IPageTable;

/** The library's view of the host's per-instance controller (see
    AAX_VController for what each operation forwards to). SlotNN operations
    have no caller in the library and only pass through.

    Threads: any; the host decides what each call may do where.
*/
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;

    virtual AAX_Result Slot01 (zu::aax::Opaque) = 0;
    virtual AAX_Result GetSampleRate (float* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat (int32_t* stemFormat) const = 0;
    virtual AAX_Result GetOutputStemFormat (int32_t* stemFormat) const = 0;
    virtual AAX_Result Slot05 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot06 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot07 (zu::aax::Opaque) = 0;
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;
    virtual AAX_Result Slot09 (zu::aax::Opaque) = 0;
    virtual AAX_Result PostPacket (int32_t fieldIndex, const void* payload, uint32_t payloadSize) = 0;
    virtual AAX_Result Slot11 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot12 (zu::aax::Opaque, zu::aax::Opaque, zu::aax::Opaque) = 0;
    virtual AAX_Result Slot13 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot14 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot15 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot16 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot17 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot18 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot19 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot20 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot21 (int64_t* value) = 0;
    virtual AAX_Result Slot22 (zu::aax::Opaque) = 0;
    virtual AAX_Result Slot23 (zu::aax::Opaque) = 0;
    virtual AAX_Result GetIsAudioSuite (bool* isAudioSuite) const = 0;

    /** Page-table factories: a new page table filled by the host (the caller
        owns it), or null. */
    virtual AAX_IPageTable* Slot25 (zu::aax::Opaque) = 0;
    virtual AAX_IPageTable* Slot26 (zu::aax::Opaque) = 0;
    virtual AAX_IPageTable* Slot27 (zu::aax::Opaque) = 0;
    virtual AAX_IPageTable* Slot28 (zu::aax::Opaque) = 0;
};

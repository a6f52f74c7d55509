#pragma once

#include "AAX_IController.h"
#include "ZuAaxRef.h"

/** The host's controller in every version the host offers, asked for once at
    construction. Each operation goes to the version that has it, or answers
    a fixed default without calling anything when the host lacks that
    version (-20004 for version 1 operations, -20009 for later ones).

    Owned by the object that made it (the effect parameters, the GUI or the
    host processor); holds one reference per version and gives them back,
    last first, when destroyed.

    Threads: any; fields change only in construction and destruction.
*/
class AAX_VController : public AAX_IController
{
public:
    /** @param hostUnknown may be null: every operation then answers its default. */
    explicit AAX_VController (IACFUnknown* hostUnknown);
    ~AAX_VController() override;

    AAX_VController (const AAX_VController&) = delete;
    AAX_VController& operator= (const AAX_VController&) = delete;

    //==============================================================================
    AAX_Result Slot01 (zu::aax::Opaque) override;
    AAX_Result GetSampleRate (float* sampleRate) const override;
    AAX_Result GetInputStemFormat (int32_t* stemFormat) const override;
    AAX_Result GetOutputStemFormat (int32_t* stemFormat) const override;
    AAX_Result Slot05 (zu::aax::Opaque) override;
    AAX_Result Slot06 (zu::aax::Opaque) override;
    AAX_Result Slot07 (zu::aax::Opaque) override;
    AAX_Result SetSignalLatency (int32_t samples) override;
    AAX_Result Slot09 (zu::aax::Opaque) override;
    AAX_Result PostPacket (int32_t fieldIndex, const void* payload, uint32_t payloadSize) override;
    /** Version 2 op 18 with its second and third arguments 0. */
    AAX_Result Slot11 (zu::aax::Opaque) override;
    AAX_Result Slot12 (zu::aax::Opaque, zu::aax::Opaque, zu::aax::Opaque) override;
    AAX_Result Slot13 (zu::aax::Opaque) override;
    AAX_Result Slot14 (zu::aax::Opaque) override;
    AAX_Result Slot15 (zu::aax::Opaque) override;
    AAX_Result Slot16 (zu::aax::Opaque) override;
    AAX_Result Slot17 (zu::aax::Opaque) override;
    AAX_Result Slot18 (zu::aax::Opaque) override;
    AAX_Result Slot19 (zu::aax::Opaque) override;
    AAX_Result Slot20 (zu::aax::Opaque) override;
    /** Without version 2: -20009, and 0 written into *value. */
    AAX_Result Slot21 (int64_t* value) override;
    AAX_Result Slot22 (zu::aax::Opaque) override;
    AAX_Result Slot23 (zu::aax::Opaque) override;
    AAX_Result GetIsAudioSuite (bool* isAudioSuite) const override;

    AAX_IPageTable* Slot25 (zu::aax::Opaque) override;
    AAX_IPageTable* Slot26 (zu::aax::Opaque) override;
    AAX_IPageTable* Slot27 (zu::aax::Opaque) override;
    AAX_IPageTable* Slot28 (zu::aax::Opaque) override;

private:
    /** The four page-table factories differ only in the host operation they call. */
    template <class Factory, class Call>
    AAX_IPageTable* makePageTable (Factory* factory, Call call);

    ZuAaxRef<AAX_IACFController> m_controller;
    ZuAaxRef<AAX_IACFController_V2> m_controllerV2;
    ZuAaxRef<AAX_IACFController_V3> m_controllerV3;
    ZuAaxRef<AAX_IACFPageTableFactory> m_pageTableFactory;
    ZuAaxRef<AAX_IACFPageTableFactory_V2> m_pageTableFactoryV2;
    ZuAaxRef<IACFComponentFactory> m_componentFactory;
};

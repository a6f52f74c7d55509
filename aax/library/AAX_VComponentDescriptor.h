#pragma once

#include "ZuAaxRef.h"

#include <memory>
#include <vector>

class AAX_VPropertyMap;

/** One component of an effect (one pair of input and output channel
    formats): its context fields, meters and process procedures, made
    through the host's component factory and forwarded by version (-20004
    without version 1, -20009 without version 2).

    Hosts without version 3 cannot take a property map's process procedures
    in one call; AddProcessProc then registers them one by one
    (ManuallyAddProcessProcs).

    Owns the property maps it makes; owned by the effect descriptor that made
    it. A property map argument reaches the host as its GetIUnknown().

    Threads: the registration thread only.
*/
class AAX_VComponentDescriptor
{
public:
    /** @param hostUnknown may be null: the descriptor then holds no host object. */
    explicit AAX_VComponentDescriptor (IACFUnknown* hostUnknown);
    virtual ~AAX_VComponentDescriptor();

    AAX_VComponentDescriptor (const AAX_VComponentDescriptor&) = delete;
    AAX_VComponentDescriptor& operator= (const AAX_VComponentDescriptor&) = delete;

    //==============================================================================
    virtual AAX_Result Slot01 (zu::aax::Opaque);
    virtual AAX_Result AddAudioIn (int32_t fieldIndex);
    virtual AAX_Result AddAudioOut (int32_t fieldIndex);
    virtual AAX_Result AddAudioBufferLength (int32_t fieldIndex);
    virtual AAX_Result Slot05 (zu::aax::Opaque);
    virtual AAX_Result Slot06 (zu::aax::Opaque);
    virtual AAX_Result AddSideChainIn (int32_t fieldIndex);
    virtual AAX_Result AddDataInPort (int32_t fieldIndex, uint32_t size, int32_t kind);
    virtual AAX_Result AddAuxOutputStem (int32_t fieldIndex, int32_t stemFormat, const char* name);
    virtual AAX_Result AddPrivateData (int32_t fieldIndex, uint32_t size, uint32_t options);
    virtual AAX_Result Slot11 (zu::aax::Opaque);
    virtual AAX_Result Slot12 (zu::aax::Opaque);
    virtual AAX_Result AddMeters (int32_t fieldIndex, const uint32_t* meterIds, uint32_t meterCount);
    virtual AAX_Result Slot14 (zu::aax::Opaque);
    virtual AAX_Result Slot15 (zu::aax::Opaque);
    /** A new map (kept here, borrowed by the caller), or null. */
    virtual AAX_VPropertyMap* NewPropertyMap();
    /** A new map with every property 10 to 401 of source, or null. */
    virtual AAX_VPropertyMap* DuplicatePropertyMap (const AAX_VPropertyMap& source);
    virtual AAX_Result AddProcessProc_Native (zu::aax::ProcPtr process, AAX_VPropertyMap* properties, zu::aax::ProcPtr instanceInit, zu::aax::ProcPtr background, uint32_t* procId);
    virtual AAX_Result AddProcessProc_TI (const char* dllFileName, const char* processName, AAX_VPropertyMap* properties, const char* instanceInitName, const char* backgroundName, uint32_t* procId);
    /** Every process procedure that properties names; procIds (room for
        capacity) receives their ids and a 0 after them. */
    virtual AAX_Result AddProcessProc (AAX_VPropertyMap* properties, uint32_t* procIds, int32_t capacity);

    /** The host's version 1 object, what the effect descriptor hands on. */
    IACFUnknown* GetIUnknown() const noexcept { return m_descriptor.get(); }

private:
    AAX_Result ManuallyAddProcessProcs (AAX_VPropertyMap& properties, uint32_t* procIds, int32_t capacity);

    ZuAaxRef<IACFUnknown> m_hostUnknown;
    ZuAaxRef<AAX_IACFComponentDescriptor> m_descriptor;
    ZuAaxRef<AAX_IACFComponentDescriptor_V2> m_descriptorV2;
    ZuAaxRef<AAX_IACFComponentDescriptor_V3> m_descriptorV3;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> m_propertyMaps;
};

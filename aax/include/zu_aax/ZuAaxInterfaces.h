#pragma once

#include <cstddef>
#include <cstdint>

/*  The binary contract between an AAX host and the AAX library: identifiers,
    result codes, the reference-counted base interface, every host interface
    the library calls and every interface it offers the host.

    Both sides bind by position, so each interface lists its operations in the
    host's order, placeholders included (OpNN on host interfaces, EntryNN on
    the library's, each named after its position). A later version of an
    interface keeps every operation of the earlier ones and adds its own
    behind them, hence the single inheritance chains. The host interfaces have
    no virtual destructor (the host owns their lifetime; a reference is given
    back with Release), so their destructors are protected.

    The library (aax/library) and the stand-in host (tools/zu_aax_host) both
    compile these declarations; the static_asserts at the end pin the layouts
    that cross the boundary by offset.

    Threads: declarations only; each implementation says which threads may
    call it.
*/

class IACFUnknown;
class AAX_IParameter;
class AAX_IPageTable;

//==============================================================================
/** Signed 32-bit result of every host-facing operation: 0 success, negative errors. */
using AAX_Result = int32_t;

inline constexpr AAX_Result AAX_SUCCESS = 0;
inline constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_ID = -20001;
inline constexpr AAX_Result AAX_ERROR_INVALID_STRING_CONVERSION = -20002;
inline constexpr AAX_Result AAX_ERROR_INVALID_METER_INDEX = -20003;
inline constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
inline constexpr AAX_Result AAX_ERROR_OLDER_VERSION = -20005;
inline constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_INDEX = -20006;
inline constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_ID = -20007;
inline constexpr AAX_Result AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008;
inline constexpr AAX_Result AAX_ERROR_UNIMPLEMENTED = -20009;
inline constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_INDEX = -20010;
inline constexpr AAX_Result AAX_ERROR_NOT_INITIALIZED = -20011;
inline constexpr AAX_Result AAX_ERROR_ACF_ERROR = -20012;
inline constexpr AAX_Result AAX_ERROR_INVALID_METER_TYPE = -20013;
inline constexpr AAX_Result AAX_ERROR_CONTEXT_ALREADY_HAS_METERS = -20014;
inline constexpr AAX_Result AAX_ERROR_NULL_COMPONENT = -20015;
inline constexpr AAX_Result AAX_ERROR_PORT_ID_OUT_OF_RANGE = -20016;
inline constexpr AAX_Result AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS = -20017;
inline constexpr AAX_Result AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS = -20018;
inline constexpr AAX_Result AAX_ERROR_FIFO_FULL = -20019;
inline constexpr AAX_Result AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD = -20020;
inline constexpr AAX_Result AAX_ERROR_POST_PACKET_FAILED = -20021;
inline constexpr AAX_Result AAX_RESULT_PACKET_STREAM_NOT_EMPTY = -20022;
inline constexpr AAX_Result AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE = -20023;
inline constexpr AAX_Result AAX_ERROR_MIXER_THREAD_FALLING_BEHIND = -20024;
inline constexpr AAX_Result AAX_ERROR_INVALID_FIELD_INDEX = -20025;
inline constexpr AAX_Result AAX_ERROR_MALFORMED_CHUNK = -20026;
inline constexpr AAX_Result AAX_ERROR_TOD_BEHIND = -20027;
inline constexpr AAX_Result AAX_RESULT_NEW_PACKET_POSTED = -20028;
inline constexpr AAX_Result AAX_ERROR_PLUGIN_NULL_PARAMETER = -20030;
inline constexpr AAX_Result AAX_ERROR_NOTIFICATION_FAILED = -20031;
inline constexpr AAX_Result AAX_ERROR_INVALID_VIEW_SIZE = -20032;
inline constexpr AAX_Result AAX_ERROR_SIGNED_INT_OVERFLOW = -20033;
inline constexpr AAX_Result AAX_ERROR_NO_COMPONENTS = -20034;
inline constexpr AAX_Result AAX_ERROR_DUPLICATE_EFFECT_ID = -20035;
inline constexpr AAX_Result AAX_ERROR_DUPLICATE_TYPE_ID = -20036;
inline constexpr AAX_Result AAX_ERROR_EMPTY_EFFECT_NAME = -20037;
inline constexpr AAX_Result AAX_ERROR_UNKNOWN_PLUGIN = -20038;
inline constexpr AAX_Result AAX_ERROR_PROPERTY_UNDEFINED = -20039;
inline constexpr AAX_Result AAX_ERROR_INVALID_PATH = -20040;
inline constexpr AAX_Result AAX_ERROR_UNKNOWN_ID = -20041;
inline constexpr AAX_Result AAX_ERROR_UNKNOWN_EXCEPTION = -20042;
inline constexpr AAX_Result AAX_ERROR_INVALID_ARGUMENT = -20043;
inline constexpr AAX_Result AAX_ERROR_NULL_ARGUMENT = -20044;
inline constexpr AAX_Result AAX_ERROR_INVALID_INTERNAL_DATA = -20045;
inline constexpr AAX_Result AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW = -20046;

/** The host trace could not format its line. */
inline constexpr AAX_Result AAX_ERROR_TRACE_FORMAT = -20051;

/** The object does not offer the interface asked for. */
inline constexpr AAX_Result AAX_ERROR_NO_INTERFACE = (AAX_Result) 0x80000004u;

/** An exception reached an exported entry point. */
inline constexpr AAX_Result AAX_ERROR_UNEXPECTED = (AAX_Result) 0x8000FFFFu;

namespace zu::aax
{

//==============================================================================
/** A 16-byte interface or component identifier, laid out as a Windows GUID
    (32-bit, 16-bit and 16-bit fields in the machine's little-endian order,
    then 8 bytes). Equal only when all 16 bytes are. */
struct Uid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

constexpr bool operator== (const Uid& a, const Uid& b) noexcept
{
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i])
            return false;
    return true;
}

constexpr bool operator!= (const Uid& a, const Uid& b) noexcept { return ! (a == b); }

/** Argument of a placeholder operation: nothing in the library looks at it,
    it only travels through to the host unchanged. */
using Opaque = const void*;

/** Any procedure handed to the host (creation callbacks, process
    procedures); the caller converts its own function pointer. */
using ProcPtr = void (*)();

/** A view size as the host passes it: height first, then width. */
struct ViewSize
{
    float height;
    float width;
};

/** What the effect parameters' rendering entry receives for one block. */
struct RenderRecord
{
    float* const* inputs;
    int32_t inputCount;
    float* const* outputs;
    int32_t outputCount;
    int32_t* sampleCount;
};

//==============================================================================
/** The identifiers of every interface and component either side asks for. */
namespace uid
{
inline constexpr Uid unknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

inline constexpr Uid componentFactory { 0x382B6A96, 0x7FD0, 0x11D6, { 0xBC, 0xFE, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };

inline constexpr Uid controllerV1 { 0x9D5E3E3D, 0x52DC, 0x5EFB, { 0x20, 0x18, 0xDE, 0x1D, 0xE2, 0xE6, 0x3F, 0x4E } };
inline constexpr Uid controllerV2 { 0x4C59AA0E, 0xD7C0, 0x4205, { 0x8B, 0x6C, 0x32, 0x46, 0x8D, 0x42, 0xD2, 0x02 } };
inline constexpr Uid controllerV3 { 0xDD6F168C, 0xDA86, 0x44F8, { 0xB8, 0x64, 0xD6, 0xCD, 0x22, 0x19, 0x26, 0xE7 } };
inline constexpr Uid pageTableFactoryV1 { 0x2E9D35FB, 0xBACC, 0x4B2C, { 0xB5, 0xD7, 0xC6, 0xE8, 0x51, 0xF5, 0x69, 0xBD } };
inline constexpr Uid pageTableFactoryV2 { 0x06C6B83E, 0x9D87, 0x4938, { 0x8A, 0x38, 0xF8, 0xE4, 0x5B, 0x10, 0xA2, 0x4A } };

inline constexpr Uid transportV1 { 0x5CEE4EF4, 0x6337, 0x4359, { 0xB6, 0x3B, 0xFE, 0x58, 0xDC, 0x36, 0x54, 0x3A } };
inline constexpr Uid transportV2 { 0x203CBD9F, 0x982C, 0x4FE6, { 0xA8, 0x27, 0x07, 0x48, 0x02, 0x57, 0xAE, 0xC3 } };
inline constexpr Uid transportV3 { 0xAF79E815, 0xECFE, 0x1FB4, { 0x8A, 0x2E, 0x24, 0xAB, 0x0E, 0xC0, 0x8E, 0xF0 } };

inline constexpr Uid automationV1 { 0x9D5E3D3D, 0x42DC, 0x5EFA, { 0x22, 0x17, 0xEE, 0xE2, 0xE8, 0xE5, 0x3E, 0x2E } };

inline constexpr Uid pageTableV1 { 0x33C9E5BE, 0x1CE3, 0x4085, { 0x91, 0xA7, 0x09, 0xD6, 0xF8, 0xEE, 0x4B, 0x64 } };
inline constexpr Uid pageTableV2 { 0xD0F25D1B, 0x9C5B, 0x4D2E, { 0x8F, 0x1F, 0x45, 0xBC, 0x93, 0x47, 0x32, 0xF7 } };
inline constexpr Uid pageTableComponent { 0xDBC22879, 0xA24E, 0x4AC6, { 0x97, 0x21, 0x93, 0x8B, 0x72, 0xD8, 0xE8, 0x1B } };

inline constexpr Uid hostProcessorDelegateV1 { 0x9D4E3D3D, 0x43DC, 0x5EDA, { 0x82, 0x27, 0xE2, 0xF2, 0xF8, 0xD5, 0x6E, 0x8E } };
inline constexpr Uid hostProcessorDelegateV2 { 0xFB6DE2C9, 0x29D0, 0x4683, { 0xB3, 0x48, 0xC7, 0x78, 0xF4, 0xCD, 0x62, 0x5B } };
inline constexpr Uid hostProcessorDelegateV3 { 0x5DFEF2B3, 0x7027, 0x46B5, { 0xAE, 0x3A, 0x27, 0x94, 0xC6, 0xE0, 0xA8, 0xA0 } };

inline constexpr Uid viewContainerV1 { 0x22DA0BBC, 0xD550, 0x4D5E, { 0x8C, 0xC6, 0x73, 0x44, 0x83, 0xB8, 0x83, 0x7F } };
inline constexpr Uid viewContainerV2 { 0x9143A0BE, 0x7A79, 0x4D02, { 0xAE, 0x25, 0xAA, 0xDB, 0xA7, 0x6A, 0x50, 0xB2 } };

inline constexpr Uid hostServicesV1 { 0x96D42C2D, 0xEBBC, 0x41EF, { 0xB0, 0xAB, 0x99, 0x91, 0xA0, 0xED, 0x0C, 0xCA } };
inline constexpr Uid hostServicesV2 { 0xA207EE9E, 0xB442, 0x11E4, { 0xA7, 0x1E, 0x12, 0xE3, 0xF5, 0x12, 0xA3, 0x38 } };
inline constexpr Uid hostServicesV3 { 0x12BEA399, 0x9A4F, 0x4353, { 0x80, 0x98, 0x39, 0x16, 0xFA, 0x71, 0x89, 0x8D } };
inline constexpr Uid hostServicesComponent { 0x88882C2D, 0xEBBC, 0x42EF, { 0xC0, 0xAB, 0x89, 0x81, 0xB0, 0xBD, 0x0C, 0xCA } };

inline constexpr Uid collectionComponent { 0x89882C2D, 0x77BC, 0x42EF, { 0x70, 0x7B, 0x79, 0x81, 0xB7, 0xBD, 0x0C, 0xCA } };
inline constexpr Uid collection { 0x96D42C2D, 0xEBBC, 0x41DF, { 0xB1, 0xAB, 0x99, 0x91, 0xA2, 0xEE, 0x0C, 0xCA } };

inline constexpr Uid effectDescriptorComponent { 0x89872C2D, 0x75BC, 0x423F, { 0x40, 0x1B, 0xF9, 0xA1, 0xBA, 0xAD, 0x0C, 0xCA } };
inline constexpr Uid effectDescriptorV1 { 0x96D42C2D, 0xEBBC, 0x41EF, { 0xD1, 0xCB, 0x49, 0x94, 0x42, 0xE4, 0x0F, 0xDA } };
inline constexpr Uid effectDescriptorV2 { 0x41ECCC52, 0x416B, 0x4072, { 0x84, 0xBD, 0x40, 0xB0, 0x52, 0x10, 0xA7, 0x4C } };

inline constexpr Uid componentDescriptorComponent { 0x94872C3D, 0x95BC, 0x413D, { 0xD0, 0xDB, 0xD9, 0xB1, 0x2A, 0xAD, 0x0C, 0xCA } };
inline constexpr Uid componentDescriptorV1 { 0x96E42C2D, 0xE2BC, 0x51EF, { 0x61, 0xC7, 0x48, 0x99, 0x4A, 0xEB, 0x0C, 0xDA } };
inline constexpr Uid componentDescriptorV2 { 0x1895259E, 0xAAA9, 0x4F0F, { 0xA9, 0x85, 0x14, 0x98, 0x37, 0xB7, 0x6F, 0x89 } };
inline constexpr Uid componentDescriptorV3 { 0x979CFCD4, 0x2BCB, 0x43AE, { 0x9C, 0xD0, 0x2D, 0x0E, 0xCD, 0x2A, 0xDC, 0xD5 } };

inline constexpr Uid propertyMapComponent { 0xA587AD3D, 0xD53C, 0x4ADC, { 0xD0, 0xDD, 0xD9, 0xD1, 0x2D, 0xDD, 0xDC, 0xDA } };
inline constexpr Uid propertyMapV1 { 0x96EE2C2D, 0xEECC, 0x5EFF, { 0xE2, 0xD7, 0xE8, 0x49, 0xE3, 0xE2, 0xEE, 0xEE } };
inline constexpr Uid propertyMapV2 { 0x7177DF80, 0x7C9C, 0x11E2, { 0xB9, 0x2A, 0x08, 0x00, 0x20, 0x0C, 0x9A, 0x66 } };
inline constexpr Uid propertyMapV3 { 0x6D4AB208, 0xD34B, 0x4368, { 0xB4, 0xF1, 0x58, 0xBC, 0x24, 0x3F, 0x45, 0xC9 } };

inline constexpr Uid descriptionHost { 0xE5BC71DF, 0x4C1F, 0x4CC4, { 0x81, 0x4A, 0x5A, 0x7D, 0xD0, 0xE7, 0x0E, 0xF5 } };
inline constexpr Uid hostDefinition { 0xE51741F1, 0x7FCF, 0x11D6, { 0xAA, 0xC3, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };
inline constexpr Uid featureInfo { 0x24545609, 0xA7C4, 0x44D4, { 0xAB, 0xB8, 0xCF, 0x13, 0xEA, 0x9D, 0x0B, 0xDF } };
inline constexpr Uid plugInDefinition { 0x00EEF015, 0x7FD0, 0x11D6, { 0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };

inline constexpr Uid effectParametersV1 { 0x964E333D, 0x334C, 0x533F, { 0xC2, 0xC7, 0x38, 0x34, 0xC3, 0xC2, 0x3E, 0x3E } };
inline constexpr Uid effectParametersV2 { 0xF1F47D06, 0x308F, 0x4CC5, { 0x9C, 0x7C, 0x50, 0xA8, 0x3F, 0x8A, 0xB8, 0x13 } };
inline constexpr Uid effectParametersV3 { 0xD2540E9D, 0x9163, 0x42BB, { 0xA6, 0xFD, 0x81, 0xE1, 0x0E, 0xA3, 0x24, 0x98 } };
inline constexpr Uid effectParametersV4 { 0x2E485536, 0x31A3, 0x4697, { 0x9C, 0x16, 0xE5, 0x9B, 0xF6, 0xB2, 0x8A, 0x41 } };

inline constexpr Uid effectGui { 0x964E323D, 0x424C, 0x5E1A, { 0x22, 0x27, 0x28, 0x24, 0x23, 0x22, 0x2E, 0x1E } };

inline constexpr Uid hostProcessorV1 { 0x964E3F3D, 0x434C, 0x5E3A, { 0xA2, 0xE7, 0xE8, 0xF4, 0xF3, 0xD2, 0x2E, 0x2E } };
inline constexpr Uid hostProcessorV2 { 0x457546C0, 0xF6BC, 0x4AF9, { 0xBF, 0xF7, 0xEB, 0xDD, 0xC0, 0x5E, 0x56, 0xDE } };
/** Ours, not a host's: see ZuAaxMessagePump. */
inline constexpr Uid zuMessagePump { 0x5A754D50, 0x7E1B, 0x4C3A, { 0x9D, 0x21, 0x6F, 0x0B, 0x3E, 0x57, 0xA2, 0x14 } };
} // namespace uid

} // namespace zu::aax

//==============================================================================
/** The base of every interface that crosses the host boundary. A successful
    QueryInterface hands out one reference, which the caller gives back with
    Release. */
class IACFUnknown
{
public:
    /** Writes the interface (or null) into result; 0, or AAX_ERROR_NO_INTERFACE. */
    virtual AAX_Result QueryInterface (const zu::aax::Uid& iid, void** result) = 0;
    /** @returns the new reference count. */
    virtual uint32_t AddRef() = 0;
    /** @returns the new reference count (0: the object is gone). */
    virtual uint32_t Release() = 0;

protected:
    IACFUnknown() = default;
    ~IACFUnknown() = default;
    IACFUnknown (const IACFUnknown&) = default;
    IACFUnknown& operator= (const IACFUnknown&) = default;
};

/** Makes component objects: the host's factory, asked of any host unknown. */
class IACFComponentFactory : public IACFUnknown
{
public:
    /** op 1: a new instance of the component (outer: always null here), asked for iid. */
    virtual AAX_Result CreateComponent (const zu::aax::Uid& component, IACFUnknown* outer, const zu::aax::Uid& iid, void** result) = 0;

protected:
    ~IACFComponentFactory() = default;
};

//==============================================================================
// Run-time host services.

/** The host's per-instance controller. */
class AAX_IACFController : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque) = 0;
    virtual AAX_Result GetSampleRate (float* sampleRate) = 0;
    virtual AAX_Result GetInputStemFormat (int32_t* stemFormat) = 0;
    virtual AAX_Result GetOutputStemFormat (int32_t* stemFormat) = 0;
    virtual AAX_Result Op05 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op06 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op07 (zu::aax::Opaque) = 0;
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;
    virtual AAX_Result Op09 (zu::aax::Opaque) = 0;
    virtual AAX_Result PostPacket (int32_t fieldIndex, const void* payload, uint32_t payloadSize) = 0;
    virtual AAX_Result Op11 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op12 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op13 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op14 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op15 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op16 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op17 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFController() = default;
};

class AAX_IACFController_V2 : public AAX_IACFController
{
public:
    virtual AAX_Result Op18 (zu::aax::Opaque, zu::aax::Opaque, zu::aax::Opaque) = 0;
    virtual AAX_Result Op19 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op20 (int64_t* value) = 0;
    virtual AAX_Result Op21 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFController_V2() = default;
};

class AAX_IACFController_V3 : public AAX_IACFController_V2
{
public:
    virtual AAX_Result Op22 (zu::aax::Opaque) = 0;
    virtual AAX_Result GetIsAudioSuite (bool* isAudioSuite) = 0;

protected:
    ~AAX_IACFController_V3() = default;
};

/** Fills page tables; each operation takes its own argument, then the table to fill. */
class AAX_IACFPageTableFactory : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque, IACFUnknown* pageTable) = 0;
    virtual AAX_Result Op02 (zu::aax::Opaque, IACFUnknown* pageTable) = 0;

protected:
    ~AAX_IACFPageTableFactory() = default;
};

class AAX_IACFPageTableFactory_V2 : public AAX_IACFPageTableFactory
{
public:
    virtual AAX_Result Op03 (zu::aax::Opaque, IACFUnknown* pageTable) = 0;
    virtual AAX_Result Op04 (zu::aax::Opaque, IACFUnknown* pageTable) = 0;

protected:
    ~AAX_IACFPageTableFactory_V2() = default;
};

/** The host's transport; ticks count 960000 to a quarter note. */
class AAX_IACFTransport : public IACFUnknown
{
public:
    virtual AAX_Result GetCurrentTempo (double* bpm) = 0;
    virtual AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) = 0;
    virtual AAX_Result IsTransportPlaying (bool* isPlaying) = 0;
    virtual AAX_Result GetCurrentTickPosition (int64_t* ticks) = 0;
    virtual AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) = 0;
    virtual AAX_Result Op07 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op08 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op09 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op10 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFTransport() = default;
};

class AAX_IACFTransport_V2 : public AAX_IACFTransport
{
public:
    virtual AAX_Result GetStoppedSampleLocation (int64_t* sampleLocation) = 0;
    virtual AAX_Result GetTimeCodeInfo (int32_t* frameRate, int32_t* offset) = 0;
    virtual AAX_Result Op13 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op14 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFTransport_V2() = default;
};

class AAX_IACFTransport_V3 : public AAX_IACFTransport_V2
{
public:
    virtual AAX_Result Op15 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFTransport_V3() = default;
};

/** The host's automation; parameter identifiers are NUL-terminated byte strings. */
class AAX_IACFAutomationDelegate : public IACFUnknown
{
public:
    virtual AAX_Result RegisterParameter (const char* parameterId) = 0;
    virtual AAX_Result UnregisterParameter (const char* parameterId) = 0;
    virtual AAX_Result PostSetValueRequest (const char* parameterId, double normalizedValue) = 0;
    virtual AAX_Result PostCurrentValue (const char* parameterId, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest (const char* parameterId) = 0;
    virtual AAX_Result PostReleaseRequest (const char* parameterId) = 0;
    virtual AAX_Result Op07 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFAutomationDelegate() = default;
};

/** A control-surface page table; nothing in the library fills one. */
class AAX_IACFPageTable : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op02 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op03 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op04 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op05 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op06 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op07 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op08 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op09 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFPageTable() = default;
};

class AAX_IACFPageTable_V2 : public AAX_IACFPageTable
{
public:
    virtual AAX_Result Op10 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op11 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op12 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op13 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op14 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op15 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op16 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op17 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFPageTable_V2() = default;
};

/** What an offline (AudioSuite) processor asks of the host. */
class AAX_IACFHostProcessorDelegate : public IACFUnknown
{
public:
    /** Fills the input buffers from position on; sampleCount: in wanted, out delivered. */
    virtual AAX_Result GetAudio (float* const* inputBuffers, int32_t channelCount, int64_t position, int32_t* sampleCount) = 0;
    virtual int32_t GetSideChainInputNum() = 0;

protected:
    ~AAX_IACFHostProcessorDelegate() = default;
};

class AAX_IACFHostProcessorDelegate_V2 : public AAX_IACFHostProcessorDelegate
{
public:
    virtual AAX_Result Op03 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFHostProcessorDelegate_V2() = default;
};

class AAX_IACFHostProcessorDelegate_V3 : public AAX_IACFHostProcessorDelegate_V2
{
public:
    virtual AAX_Result Op04 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFHostProcessorDelegate_V3() = default;
};

/** The host window a view attaches to. */
class AAX_IACFViewContainer : public IACFUnknown
{
public:
    /** The kind of native view; 3 is a native window handle. */
    virtual int32_t GetType() = 0;
    /** The native parent window. */
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers (uint32_t* modifiers) = 0;
    virtual AAX_Result SetViewSize (const zu::aax::ViewSize* size) = 0;
    virtual AAX_Result HandleParameterMouseDown (const char* parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag (const char* parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp (const char* parameterId, uint32_t modifiers) = 0;

protected:
    ~AAX_IACFViewContainer() = default;
};

class AAX_IACFViewContainer_V2 : public AAX_IACFViewContainer
{
public:
    virtual AAX_Result Op08 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op09 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op10 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFViewContainer_V2() = default;
};

/** Trace output and assertion reports. */
class AAX_IACFHostServices : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque) = 0;
    virtual AAX_Result Trace (uint32_t priority, const char* text) = 0;

protected:
    ~AAX_IACFHostServices() = default;
};

class AAX_IACFHostServices_V2 : public AAX_IACFHostServices
{
public:
    virtual AAX_Result Op03 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFHostServices_V2() = default;
};

class AAX_IACFHostServices_V3 : public AAX_IACFHostServices_V2
{
public:
    virtual AAX_Result ReportAssertion (const char* file, int32_t line, const char* condition, int32_t flag) = 0;

protected:
    ~AAX_IACFHostServices_V3() = default;
};

//==============================================================================
// Description objects, used while the host registers the plug-in. A
// descriptor or property map travels as its IACFUnknown.

class AAX_IACFCollection : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op02 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op03 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op04 (zu::aax::Opaque) = 0;
    virtual AAX_Result AddEffect (const char* effectId, IACFUnknown* effectDescriptor) = 0;
    virtual AAX_Result SetManufacturerName (const char* name) = 0;
    virtual AAX_Result AddPackageName (const char* name) = 0;
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;
    virtual AAX_Result SetProperties (IACFUnknown* propertyMap) = 0;

protected:
    ~AAX_IACFCollection() = default;
};

class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result AddComponent (IACFUnknown* componentDescriptor) = 0;
    virtual AAX_Result AddName (const char* name) = 0;
    virtual AAX_Result AddCategory (uint32_t category) = 0;
    virtual AAX_Result Op04 (zu::aax::Opaque) = 0;
    /** kind: 0 effect-parameters creation, 1 GUI creation, 3 host-processor creation. */
    virtual AAX_Result AddProcPtr (zu::aax::ProcPtr procedure, int32_t kind) = 0;
    virtual AAX_Result SetProperties (IACFUnknown* propertyMap) = 0;
    virtual AAX_Result Op07 (zu::aax::Opaque) = 0;
    virtual AAX_Result AddMeterDescription (uint32_t meterId, const char* name, IACFUnknown* propertyMap) = 0;

protected:
    ~AAX_IACFEffectDescriptor() = default;
};

class AAX_IACFEffectDescriptor_V2 : public AAX_IACFEffectDescriptor
{
public:
    virtual AAX_Result Op09 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFEffectDescriptor_V2() = default;
};

class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op02 (zu::aax::Opaque) = 0;
    virtual AAX_Result AddAudioIn (int32_t fieldIndex) = 0;
    virtual AAX_Result AddAudioOut (int32_t fieldIndex) = 0;
    virtual AAX_Result AddAudioBufferLength (int32_t fieldIndex) = 0;
    virtual AAX_Result Op06 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op07 (zu::aax::Opaque) = 0;
    virtual AAX_Result AddSideChainIn (int32_t fieldIndex) = 0;
    virtual AAX_Result AddDataInPort (int32_t fieldIndex, uint32_t size, int32_t kind) = 0;
    virtual AAX_Result AddAuxOutputStem (int32_t fieldIndex, int32_t stemFormat, const char* name) = 0;
    virtual AAX_Result AddPrivateData (int32_t fieldIndex, uint32_t size, uint32_t options) = 0;
    virtual AAX_Result Op12 (zu::aax::Opaque) = 0;
    virtual AAX_Result Op13 (zu::aax::Opaque) = 0;
    virtual AAX_Result AddProcessProc_Native (zu::aax::ProcPtr process, IACFUnknown* propertyMap, zu::aax::ProcPtr instanceInit, zu::aax::ProcPtr background, uint32_t* procId) = 0;
    virtual AAX_Result AddProcessProc_TI (const char* dllFileName, const char* processName, IACFUnknown* propertyMap, const char* instanceInitName, const char* backgroundName, uint32_t* procId) = 0;
    virtual AAX_Result AddMeters (int32_t fieldIndex, const uint32_t* meterIds, uint32_t meterCount) = 0;

protected:
    ~AAX_IACFComponentDescriptor() = default;
};

class AAX_IACFComponentDescriptor_V2 : public AAX_IACFComponentDescriptor
{
public:
    virtual AAX_Result Op17 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V2() = default;
};

class AAX_IACFComponentDescriptor_V3 : public AAX_IACFComponentDescriptor_V2
{
public:
    /** Registers every process procedure the map names; ids gets them and a 0 after. */
    virtual AAX_Result AddProcessProc (IACFUnknown* propertyMap, uint32_t* procIds, int32_t capacity) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V3() = default;
};

class AAX_IACFPropertyMap : public IACFUnknown
{
public:
    virtual bool GetProperty (int32_t property, int32_t* value) = 0;
    virtual AAX_Result AddProperty (int32_t property, int32_t value) = 0;
    virtual AAX_Result RemoveProperty (int32_t property) = 0;

protected:
    ~AAX_IACFPropertyMap() = default;
};

class AAX_IACFPropertyMap_V2 : public AAX_IACFPropertyMap
{
public:
    virtual AAX_Result Op04 (zu::aax::Opaque) = 0;
    virtual bool Op05 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFPropertyMap_V2() = default;
};

class AAX_IACFPropertyMap_V3 : public AAX_IACFPropertyMap_V2
{
public:
    virtual bool GetPointerProperty (int32_t property, const void** value) = 0;
    virtual AAX_Result AddPointerProperty (int32_t property, const void* value) = 0;

protected:
    ~AAX_IACFPropertyMap_V3() = default;
};

/** What the host tells about itself during description. */
class AAX_IACFDescriptionHost : public IACFUnknown
{
public:
    /** The host's information on a feature: one reference into featureInfo. */
    virtual AAX_Result GetFeatureInfo (const zu::aax::Uid& feature, IACFUnknown** featureInfo) = 0;

protected:
    ~AAX_IACFDescriptionHost() = default;
};

class AAX_IACFFeatureInfo : public IACFUnknown
{
public:
    virtual AAX_Result Op01 (zu::aax::Opaque) = 0;
    /** The feature's properties: one reference to a property map into properties. */
    virtual AAX_Result GetProperties (IACFUnknown** properties) = 0;

protected:
    ~AAX_IACFFeatureInfo() = default;
};

//==============================================================================
// What the library offers the host.

/** Text that the host reads or fills; owned by whoever made it. */
class AAX_IString
{
public:
    virtual ~AAX_IString() = default;

    virtual uint32_t Length() const = 0;
    virtual uint32_t MaxLength() const = 0;
    virtual const char* Get() const = 0;
    virtual void Set (const char* text) = 0;
    virtual AAX_IString& operator= (const char* text) = 0;
    virtual AAX_IString& operator= (const AAX_IString& other) = 0;

protected:
    AAX_IString() = default;
    AAX_IString (const AAX_IString&) = default;
};

/** The host's chunk block: a header, then size bytes of data. Integers in the
    header are little-endian. */
struct AAX_ChunkRecord
{
    int32_t size; ///< data bytes that follow the header
    int32_t version;
    uint32_t hostFields[3]; ///< the host's own; the library never touches them
    uint32_t chunkId; ///< four-character code, first character in the top byte
    char name[32]; ///< NUL-padded
    unsigned char data[1]; ///< really 'size' bytes
};

/** Byte offset of a chunk record's data. */
inline constexpr std::size_t AAX_ChunkRecordHeaderSize = 56;

/** The instance's parameters, values, texts, chunks and packets, in the
    host's order (52 entries, the three IACFUnknown ones included). Which
    entries belong to which version is ours to choose: positions are what bind. */
class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    virtual AAX_Result Initialize (IACFUnknown* hostUnknown) = 0; // 4
    virtual AAX_Result Uninitialize() = 0; // 5
    virtual AAX_Result NotificationReceived (uint32_t type, const void* data, uint32_t size) = 0; // 6
    virtual AAX_Result GetParameterCount (int32_t* count) const = 0; // 7
    virtual AAX_Result GetMasterBypassParameterID (AAX_IString* id) const = 0; // 8
    virtual AAX_Result GetParameterAutomatable (const char* id, bool* automatable) const = 0; // 9
    virtual AAX_Result GetParameterStepCount (const char* id, int32_t* stepCount) const = 0; // 10
    virtual AAX_Result GetParameterName (const char* id, AAX_IString* name) const = 0; // 11
    virtual AAX_Result GetParameterNameForLength (const char* id, AAX_IString* name, int32_t length) const = 0; // 12
    virtual AAX_Result GetParameterDefaultNormalized (const char* id, double* value) const = 0; // 13
    virtual AAX_Result SetParameterDefaultNormalized (const char* id, double value) = 0; // 14
    virtual AAX_Result GetParameterType (const char* id, int32_t* type) const = 0; // 15
    virtual AAX_Result GetParameterOrientation (const char* id, int32_t* orientation) const = 0; // 16
    virtual AAX_Result GetParameterObject (const char* id, AAX_IParameter** parameter) const = 0; // 17
    virtual AAX_Result GetParameterIndex (const char* id, int32_t* index) const = 0; // 18
    virtual AAX_Result GetParameterIDAtIndex (int32_t index, AAX_IString* id) const = 0; // 19
    virtual AAX_Result Entry20 (zu::aax::Opaque, zu::aax::Opaque, int32_t* value) const = 0; // 20
    virtual AAX_Result GetParameterNormalizedFromString (const char* id, double* value, const AAX_IString& text) const = 0; // 21
    virtual AAX_Result GetParameterStringFromNormalized (const char* id, double value, AAX_IString* text, int32_t maxLength) const = 0; // 22
    virtual AAX_Result GetParameterValueString (const char* id, AAX_IString* text, int32_t maxLength) const = 0; // 23
    virtual AAX_Result GetParameterNormalized (const char* id, double* value) const = 0; // 24
    virtual AAX_Result SetParameterNormalized (const char* id, double value) = 0; // 25
    virtual AAX_Result SetParameterNormalizedRelative (const char* id, double delta) = 0; // 26
    virtual AAX_Result TouchParameter (const char* id) = 0; // 27
    virtual AAX_Result ReleaseParameter (const char* id) = 0; // 28
    virtual AAX_Result Entry29 (zu::aax::Opaque) = 0; // 29
    virtual AAX_Result UpdateParameterNormalized (const char* id, double value, int32_t source) = 0; // 30
    virtual AAX_Result UpdateParameterNormalizedRelative (const char* id, double delta) = 0; // 31
    virtual AAX_Result GeneratePackets() = 0; // 32
    virtual AAX_Result ResetFieldData (int32_t fieldIndex, void* data, uint32_t size) const = 0; // 33
    virtual AAX_Result GetChunkCount (int32_t* count) const = 0; // 34
    virtual AAX_Result GetChunkIDAtIndex (int32_t index, uint32_t* chunkId) const = 0; // 35
    virtual AAX_Result GetChunkSize (uint32_t chunkId, uint32_t* size) = 0; // 36
    virtual AAX_Result GetChunk (uint32_t chunkId, AAX_ChunkRecord* chunk) = 0; // 37
    virtual AAX_Result SetChunk (uint32_t chunkId, const AAX_ChunkRecord* chunk) = 0; // 38
    virtual AAX_Result CompareChunk (const AAX_ChunkRecord* chunk, bool* isEqual) = 0; // 39

protected:
    ~AAX_IACFEffectParameters() = default;
};

class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters
{
public:
    virtual AAX_Result GetChangeCount (int32_t* count) const = 0; // 40
    virtual AAX_Result Entry41 (zu::aax::Opaque) = 0; // 41
    virtual AAX_Result Entry42 (zu::aax::Opaque) = 0; // 42
    virtual AAX_Result Entry43 (zu::aax::Opaque, zu::aax::Opaque, zu::aax::Opaque, uint32_t* value) const = 0; // 43
    virtual AAX_Result Entry44 (zu::aax::Opaque) = 0; // 44
    virtual AAX_Result Entry45 (zu::aax::Opaque) = 0; // 45
    /** Renders one block from a record of channel pointers. */
    virtual AAX_Result RenderAudio (const zu::aax::RenderRecord* record) = 0; // 46

protected:
    ~AAX_IACFEffectParameters_V2() = default;
};

class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2
{
public:
    virtual AAX_Result Entry47 (zu::aax::Opaque) = 0; // 47
    virtual AAX_Result Entry48 (zu::aax::Opaque) = 0; // 48
    virtual AAX_Result Entry49 (zu::aax::Opaque) = 0; // 49
    virtual AAX_Result Entry50 (zu::aax::Opaque) = 0; // 50

protected:
    ~AAX_IACFEffectParameters_V3() = default;
};

class AAX_IACFEffectParameters_V4 : public AAX_IACFEffectParameters_V3
{
public:
    virtual AAX_Result UpdatePageTable (uint32_t table, int32_t tableSize, IACFUnknown* hostUnknown, IACFUnknown* pageTable) const = 0; // 51
    virtual AAX_Result FillPageTable (uint32_t table, int32_t tableSize, AAX_IPageTable& pageTable) const = 0; // 52

protected:
    ~AAX_IACFEffectParameters_V4() = default;
};

/** The plug-in's view object. */
class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    virtual AAX_Result Initialize (IACFUnknown* hostUnknown) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result Entry04 (zu::aax::Opaque) = 0;
    /** The container to draw into, or null to detach. */
    virtual AAX_Result SetViewContainer (IACFUnknown* container) = 0;
    virtual AAX_Result GetViewSize (zu::aax::ViewSize* size) const = 0;
    virtual AAX_Result Entry07 (zu::aax::Opaque) = 0;
    virtual AAX_Result Entry08 (zu::aax::Opaque) = 0;
    virtual AAX_Result ParameterUpdated (const char* parameterId) = 0;
    virtual AAX_Result Entry10 (zu::aax::Opaque) = 0;
    virtual AAX_Result SetControlHighlightInfo (const char* parameterId, bool isHighlighted, int32_t colour) = 0;

protected:
    ~AAX_IACFEffectGUI() = default;
};

/** The plug-in's offline (AudioSuite) processor. Positions are samples. */
class AAX_IACFHostProcessor : public IACFUnknown
{
public:
    virtual AAX_Result Initialize (IACFUnknown* hostUnknown) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result InitOutputBounds (int64_t inputStart, int64_t inputEnd, int64_t* outputStart, int64_t* outputEnd) = 0;
    virtual AAX_Result SetLocation (int64_t location) = 0;
    virtual AAX_Result RenderAudio (const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t* windowSize) = 0;
    virtual AAX_Result PreRender() = 0;
    virtual AAX_Result PostRender() = 0;
    virtual AAX_Result AnalyzeAudio (const float* const* inputs, int32_t inputCount, int32_t* windowSize) = 0;
    virtual AAX_Result PreAnalyze() = 0;
    virtual AAX_Result PostAnalyze() = 0;

protected:
    ~AAX_IACFHostProcessor() = default;
};

class AAX_IACFHostProcessor_V2 : public AAX_IACFHostProcessor
{
public:
    virtual AAX_Result Entry12 (zu::aax::Opaque) = 0;

protected:
    ~AAX_IACFHostProcessor_V2() = default;
};

//==============================================================================
/** Ours, not a host's: on Linux a host and the plug-in share no event loop,
    so the plug-in's JUCE messages (made on the host's user-interface thread)
    run when the host asks. The processor and view objects answer it; only
    the stand-in host calls it, on that thread.
*/
class ZuAaxMessagePump : public IACFUnknown
{
public:
    /** Runs the messages pending on the calling (the JUCE message) thread. */
    virtual void DispatchPendingMessages() = 0;

protected:
    ~ZuAaxMessagePump() = default;
};

//==============================================================================
// Layouts that the other side reads by offset (64-bit Itanium ABI on both sides).

static_assert (sizeof (void*) == 8, "the AAX interfaces are 64-bit only");
static_assert (sizeof (zu::aax::Uid) == 16);
static_assert (offsetof (zu::aax::Uid, data2) == 4);
static_assert (offsetof (zu::aax::Uid, data3) == 6);
static_assert (offsetof (zu::aax::Uid, data4) == 8);
static_assert (sizeof (zu::aax::ViewSize) == 8);
static_assert (offsetof (AAX_ChunkRecord, size) == 0);
static_assert (offsetof (AAX_ChunkRecord, version) == 4);
static_assert (offsetof (AAX_ChunkRecord, hostFields) == 8);
static_assert (offsetof (AAX_ChunkRecord, chunkId) == 20);
static_assert (offsetof (AAX_ChunkRecord, name) == 24);
static_assert (offsetof (AAX_ChunkRecord, data) == AAX_ChunkRecordHeaderSize);
static_assert (sizeof (IACFUnknown) == sizeof (void*), "an interface is one table pointer");

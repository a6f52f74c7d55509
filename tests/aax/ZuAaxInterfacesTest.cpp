/*
 * Pins the binary layout that host and library share: identifier equality and byte storage, and
 * the virtual-table slot of each listed function. The listed functions come from the host and
 * description interfaces, the effect-parameter, GUI and host-processor tables, the object model's
 * own table, and the string and parameter classes. slotOf reads a member-function pointer's raw
 * words to recover its slot, and Slot pairs that with the slot expected. expectSlots compares each
 * pair and names the function when they differ, so a function moved ahead of a listed one fails
 * here.
 */
#include "zu_aax/ZuAaxInterfaces.h"

#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CHostProcessor.h"
#include "AAX_IParameter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** The table slot a virtual member function occupies (Itanium C++ ABI: a
    pointer to a virtual member holds 1 + its byte offset in the table). */
template <typename MemberFunction>
int slotOf (MemberFunction function)
{
    // On this ABI the pointer has two words: the pointer word, which is odd for a virtual
    // function, and the this-adjustment.
    struct Raw
    {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    };
    // Compilation stops here on a platform whose member-function pointers are not two words, where
    // reading them as Raw would be meaningless.
    static_assert (sizeof (MemberFunction) == sizeof (Raw));
    Raw raw {};
    std::memcpy (&raw, &function, sizeof (raw));
    // On a 64-bit build, a function in slot 5 has byte offset 40, stored as 41; 41 is odd, and (41
    // - 1) / 8 gives 5. An even word is a plain function address, so a non-virtual function yields
    // -1 and never matches an expected slot.
    return (raw.pointer & 1) != 0 ? (int) ((raw.pointer - 1) / sizeof (void*)) : -1;
}

// One check: the printed function name, the slot found by slotOf, and the slot the host expects.
struct Slot
{
    const char* name;
    int actual;
    int expected;
};

// Host interfaces: operation n sits after the three IACFUnknown slots.
#define ZU_HOST_OP(Interface, function, op) \
    Slot { #Interface "::" #function, slotOf(&Interface::function), 2 + (op) }

// Library objects: the table position the host binds to, counted from 0.
#define ZU_SLOT(Interface, function, slot) \
    Slot { #Interface "::" #function, slotOf(&Interface::function), slot }

void expectSlots (const std::vector<Slot>& slots)
{
    // The name is streamed into the failure message so that a mismatch says which function moved.
    for (const auto& slot : slots)
        EXPECT_EQ (slot.actual, slot.expected) << slot.name;
}
} // namespace

TEST (ZuAaxInterfacesTest, IdentifiersAreEqualOnlyWhenEveryByteIs)
{
    // Each variant flips one bit at an opposite end of the identifier, the low bit of the last
    // byte and the top bit of the first field, so equality must compare the whole value.
    auto lastByteDiffers = zu::aax::uid::effectParametersV4;
    lastByteDiffers.data4[7] ^= 1;
    auto firstFieldDiffers = zu::aax::uid::effectParametersV4;
    firstFieldDiffers.data1 ^= 0x80000000u;

    EXPECT_EQ (zu::aax::uid::effectParametersV4, zu::aax::uid::effectParametersV4);
    EXPECT_NE (zu::aax::uid::effectParametersV4, lastByteDiffers);
    EXPECT_NE (zu::aax::uid::effectParametersV4, firstFieldDiffers);

    // The GUID layout: little-endian fields, then the eight bytes as written.
    unsigned char bytes[16];
    // The identifier's raw memory is compared with the expected bytes, so this checks field order
    // and byte order, not just the values.
    std::memcpy (bytes, &zu::aax::uid::unknown, sizeof (bytes));
    const unsigned char expected[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    EXPECT_EQ (std::memcmp (bytes, expected, sizeof (bytes)), 0);

    std::memcpy (bytes, &zu::aax::uid::controllerV1, sizeof (bytes));
    // Bytes 0 and 3 are the low and high ends of data1, byte 4 is the low byte of data2, and byte
    // 8 is the first of data4, so data1, data2 and data4 are each checked at their storage
    // position.
    EXPECT_EQ (bytes[0], 0x3D);
    EXPECT_EQ (bytes[3], 0x9D);
    EXPECT_EQ (bytes[4], 0xDC);
    EXPECT_EQ (bytes[8], 0x20);
}

TEST (ZuAaxInterfacesTest, HostInterfacesKeepTheHostsOrder)
{
    // ZU_HOST_OP adds 2 to the operation number, so CreateComponent, operation 1, must sit in slot
    // 3 just after QueryInterface, AddRef and Release. A later version continues the numbering, so
    // operation 18 of AAX_IACFController_V2 sits in slot 20.
    expectSlots ({
        ZU_SLOT (IACFUnknown, QueryInterface, 0),
        ZU_SLOT (IACFUnknown, AddRef, 1),
        ZU_SLOT (IACFUnknown, Release, 2),
        ZU_HOST_OP (IACFComponentFactory, CreateComponent, 1),

        ZU_HOST_OP (AAX_IACFController, Op01, 1),
        ZU_HOST_OP (AAX_IACFController, GetSampleRate, 2),
        ZU_HOST_OP (AAX_IACFController, GetInputStemFormat, 3),
        ZU_HOST_OP (AAX_IACFController, GetOutputStemFormat, 4),
        ZU_HOST_OP (AAX_IACFController, SetSignalLatency, 8),
        ZU_HOST_OP (AAX_IACFController, PostPacket, 10),
        ZU_HOST_OP (AAX_IACFController, Op17, 17),
        ZU_HOST_OP (AAX_IACFController_V2, Op18, 18),
        ZU_HOST_OP (AAX_IACFController_V2, Op20, 20),
        ZU_HOST_OP (AAX_IACFController_V3, Op22, 22),
        ZU_HOST_OP (AAX_IACFController_V3, GetIsAudioSuite, 23),
        ZU_HOST_OP (AAX_IACFPageTableFactory, Op01, 1),
        ZU_HOST_OP (AAX_IACFPageTableFactory_V2, Op04, 4),

        ZU_HOST_OP (AAX_IACFTransport, GetCurrentTempo, 1),
        ZU_HOST_OP (AAX_IACFTransport, GetCurrentMeter, 2),
        ZU_HOST_OP (AAX_IACFTransport, IsTransportPlaying, 3),
        ZU_HOST_OP (AAX_IACFTransport, GetCurrentTickPosition, 4),
        ZU_HOST_OP (AAX_IACFTransport, GetCurrentLoopPosition, 5),
        ZU_HOST_OP (AAX_IACFTransport, GetCurrentNativeSampleLocation, 6),
        ZU_HOST_OP (AAX_IACFTransport, Op10, 10),
        ZU_HOST_OP (AAX_IACFTransport_V2, GetStoppedSampleLocation, 11),
        ZU_HOST_OP (AAX_IACFTransport_V2, GetTimeCodeInfo, 12),
        ZU_HOST_OP (AAX_IACFTransport_V3, Op15, 15),

        ZU_HOST_OP (AAX_IACFAutomationDelegate, RegisterParameter, 1),
        ZU_HOST_OP (AAX_IACFAutomationDelegate, UnregisterParameter, 2),
        ZU_HOST_OP (AAX_IACFAutomationDelegate, PostSetValueRequest, 3),
        ZU_HOST_OP (AAX_IACFAutomationDelegate, PostCurrentValue, 4),
        ZU_HOST_OP (AAX_IACFAutomationDelegate, PostTouchRequest, 5),
        ZU_HOST_OP (AAX_IACFAutomationDelegate, PostReleaseRequest, 6),
        ZU_HOST_OP (AAX_IACFAutomationDelegate, Op07, 7),

        ZU_HOST_OP (AAX_IACFPageTable, Op01, 1),
        ZU_HOST_OP (AAX_IACFPageTable, Op09, 9),
        ZU_HOST_OP (AAX_IACFPageTable_V2, Op10, 10),
        ZU_HOST_OP (AAX_IACFPageTable_V2, Op17, 17),

        ZU_HOST_OP (AAX_IACFHostProcessorDelegate, GetAudio, 1),
        ZU_HOST_OP (AAX_IACFHostProcessorDelegate, GetSideChainInputNum, 2),
        ZU_HOST_OP (AAX_IACFHostProcessorDelegate_V2, Op03, 3),
        ZU_HOST_OP (AAX_IACFHostProcessorDelegate_V3, Op04, 4),

        ZU_HOST_OP (AAX_IACFViewContainer, GetType, 1),
        ZU_HOST_OP (AAX_IACFViewContainer, GetPtr, 2),
        ZU_HOST_OP (AAX_IACFViewContainer, GetModifiers, 3),
        ZU_HOST_OP (AAX_IACFViewContainer, SetViewSize, 4),
        ZU_HOST_OP (AAX_IACFViewContainer, HandleParameterMouseDown, 5),
        ZU_HOST_OP (AAX_IACFViewContainer, HandleParameterMouseDrag, 6),
        ZU_HOST_OP (AAX_IACFViewContainer, HandleParameterMouseUp, 7),
        ZU_HOST_OP (AAX_IACFViewContainer_V2, Op10, 10),

        ZU_HOST_OP (AAX_IACFHostServices, Trace, 2),
        ZU_HOST_OP (AAX_IACFHostServices_V2, Op03, 3),
        ZU_HOST_OP (AAX_IACFHostServices_V3, ReportAssertion, 4),
    });
}

TEST (ZuAaxInterfacesTest, DescriptionInterfacesKeepTheHostsOrder)
{
    // The same host numbering applies, and a version's operations continue after its
    // predecessor's. For example, AddProcessProc of AAX_IACFComponentDescriptor_V3 is operation
    // 18, slot 20, following Op17 of the V2 interface.
    expectSlots ({
        ZU_HOST_OP (AAX_IACFCollection, Op04, 4),
        ZU_HOST_OP (AAX_IACFCollection, AddEffect, 5),
        ZU_HOST_OP (AAX_IACFCollection, SetManufacturerName, 6),
        ZU_HOST_OP (AAX_IACFCollection, AddPackageName, 7),
        ZU_HOST_OP (AAX_IACFCollection, SetPackageVersion, 8),
        ZU_HOST_OP (AAX_IACFCollection, SetProperties, 9),

        ZU_HOST_OP (AAX_IACFEffectDescriptor, AddComponent, 1),
        ZU_HOST_OP (AAX_IACFEffectDescriptor, AddName, 2),
        ZU_HOST_OP (AAX_IACFEffectDescriptor, AddCategory, 3),
        ZU_HOST_OP (AAX_IACFEffectDescriptor, AddProcPtr, 5),
        ZU_HOST_OP (AAX_IACFEffectDescriptor, SetProperties, 6),
        ZU_HOST_OP (AAX_IACFEffectDescriptor, AddMeterDescription, 8),
        ZU_HOST_OP (AAX_IACFEffectDescriptor_V2, Op09, 9),

        ZU_HOST_OP (AAX_IACFComponentDescriptor, Op01, 1),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddAudioIn, 3),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddAudioOut, 4),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddAudioBufferLength, 5),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddSideChainIn, 8),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddDataInPort, 9),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddAuxOutputStem, 10),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddPrivateData, 11),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddProcessProc_Native, 14),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddProcessProc_TI, 15),
        ZU_HOST_OP (AAX_IACFComponentDescriptor, AddMeters, 16),
        ZU_HOST_OP (AAX_IACFComponentDescriptor_V2, Op17, 17),
        ZU_HOST_OP (AAX_IACFComponentDescriptor_V3, AddProcessProc, 18),

        ZU_HOST_OP (AAX_IACFPropertyMap, GetProperty, 1),
        ZU_HOST_OP (AAX_IACFPropertyMap, AddProperty, 2),
        ZU_HOST_OP (AAX_IACFPropertyMap, RemoveProperty, 3),
        ZU_HOST_OP (AAX_IACFPropertyMap_V2, Op05, 5),
        ZU_HOST_OP (AAX_IACFPropertyMap_V3, GetPointerProperty, 6),
        ZU_HOST_OP (AAX_IACFPropertyMap_V3, AddPointerProperty, 7),

        ZU_HOST_OP (AAX_IACFDescriptionHost, GetFeatureInfo, 1),
        ZU_HOST_OP (AAX_IACFFeatureInfo, GetProperties, 2),
    });
}

// Every slot from 3 to 51 of this table is listed with no gap, so any entry added, removed or
// reordered shows up at once.
TEST (ZuAaxInterfacesTest, EffectParametersKeepTheHostsTable)
{
    // Entry n of the host's table (QueryInterface is 1) sits in slot n - 1.
    using P = AAX_IACFEffectParameters_V4;
    // RenderAudio is entry 46 of the host's table and must sit in slot 45; an entry inserted
    // anywhere before it would push it to 46 and fail.
    expectSlots ({
        ZU_SLOT (P, Initialize, 3),
        ZU_SLOT (P, Uninitialize, 4),
        ZU_SLOT (P, NotificationReceived, 5),
        ZU_SLOT (P, GetParameterCount, 6),
        ZU_SLOT (P, GetMasterBypassParameterID, 7),
        ZU_SLOT (P, GetParameterAutomatable, 8),
        ZU_SLOT (P, GetParameterStepCount, 9),
        ZU_SLOT (P, GetParameterName, 10),
        ZU_SLOT (P, GetParameterNameForLength, 11),
        ZU_SLOT (P, GetParameterDefaultNormalized, 12),
        ZU_SLOT (P, SetParameterDefaultNormalized, 13),
        ZU_SLOT (P, GetParameterType, 14),
        ZU_SLOT (P, GetParameterOrientation, 15),
        ZU_SLOT (P, GetParameterObject, 16),
        ZU_SLOT (P, GetParameterIndex, 17),
        ZU_SLOT (P, GetParameterIDAtIndex, 18),
        ZU_SLOT (P, Entry20, 19),
        ZU_SLOT (P, GetParameterNormalizedFromString, 20),
        ZU_SLOT (P, GetParameterStringFromNormalized, 21),
        ZU_SLOT (P, GetParameterValueString, 22),
        ZU_SLOT (P, GetParameterNormalized, 23),
        ZU_SLOT (P, SetParameterNormalized, 24),
        ZU_SLOT (P, SetParameterNormalizedRelative, 25),
        ZU_SLOT (P, TouchParameter, 26),
        ZU_SLOT (P, ReleaseParameter, 27),
        ZU_SLOT (P, Entry29, 28),
        ZU_SLOT (P, UpdateParameterNormalized, 29),
        ZU_SLOT (P, UpdateParameterNormalizedRelative, 30),
        ZU_SLOT (P, GeneratePackets, 31),
        ZU_SLOT (P, ResetFieldData, 32),
        ZU_SLOT (P, GetChunkCount, 33),
        ZU_SLOT (P, GetChunkIDAtIndex, 34),
        ZU_SLOT (P, GetChunkSize, 35),
        ZU_SLOT (P, GetChunk, 36),
        ZU_SLOT (P, SetChunk, 37),
        ZU_SLOT (P, CompareChunk, 38),
        ZU_SLOT (P, GetChangeCount, 39),
        ZU_SLOT (P, Entry41, 40),
        ZU_SLOT (P, Entry42, 41),
        ZU_SLOT (P, Entry43, 42),
        ZU_SLOT (P, Entry44, 43),
        ZU_SLOT (P, Entry45, 44),
        ZU_SLOT (P, RenderAudio, 45),
        ZU_SLOT (P, Entry47, 46),
        ZU_SLOT (P, Entry48, 47),
        ZU_SLOT (P, Entry49, 48),
        ZU_SLOT (P, Entry50, 49),
        ZU_SLOT (P, UpdatePageTable, 50),
        ZU_SLOT (P, FillPageTable, 51),
    });

    // The interface part comes first in the object, so the host's pointer is the object's.
    AAX_CEffectParameters parameters;
    // If another base came before the interface part, this cast would shift the address and the
    // host would call through the wrong table.
    EXPECT_EQ (static_cast<const void*> (static_cast<AAX_IACFEffectParameters_V4*> (&parameters)), static_cast<const void*> (&parameters));
}

TEST (ZuAaxInterfacesTest, GuiAndHostProcessorKeepTheHostsTables)
{
    // Both interfaces start at slot 3, after the three unknown slots. Entry12 of
    // AAX_IACFHostProcessor_V2 takes slot 13, directly after the first version's last entry at 12.
    // In CACFUnknown the destructor fills slots 0 and 1, so ConstructHook comes first at 2 and
    // NonDelegatingRelease ends at 7.
    expectSlots ({
        ZU_SLOT (AAX_IACFEffectGUI, Initialize, 3),
        ZU_SLOT (AAX_IACFEffectGUI, Uninitialize, 4),
        ZU_SLOT (AAX_IACFEffectGUI, Entry04, 5),
        ZU_SLOT (AAX_IACFEffectGUI, SetViewContainer, 6),
        ZU_SLOT (AAX_IACFEffectGUI, GetViewSize, 7),
        ZU_SLOT (AAX_IACFEffectGUI, Entry07, 8),
        ZU_SLOT (AAX_IACFEffectGUI, Entry08, 9),
        ZU_SLOT (AAX_IACFEffectGUI, ParameterUpdated, 10),
        ZU_SLOT (AAX_IACFEffectGUI, Entry10, 11),
        ZU_SLOT (AAX_IACFEffectGUI, SetControlHighlightInfo, 12),

        ZU_SLOT (AAX_IACFHostProcessor, Initialize, 3),
        ZU_SLOT (AAX_IACFHostProcessor, Uninitialize, 4),
        ZU_SLOT (AAX_IACFHostProcessor, InitOutputBounds, 5),
        ZU_SLOT (AAX_IACFHostProcessor, SetLocation, 6),
        ZU_SLOT (AAX_IACFHostProcessor, RenderAudio, 7),
        ZU_SLOT (AAX_IACFHostProcessor, PreRender, 8),
        ZU_SLOT (AAX_IACFHostProcessor, PostRender, 9),
        ZU_SLOT (AAX_IACFHostProcessor, AnalyzeAudio, 10),
        ZU_SLOT (AAX_IACFHostProcessor, PreAnalyze, 11),
        ZU_SLOT (AAX_IACFHostProcessor, PostAnalyze, 12),
        ZU_SLOT (AAX_IACFHostProcessor_V2, Entry12, 13),

        // The object model's own table: the destructor takes two slots.
        ZU_SLOT (CACFUnknown, ConstructHook, 2),
        ZU_SLOT (CACFUnknown, FinalReleaseHook, 3),
        ZU_SLOT (CACFUnknown, DestroySelf, 4),
        ZU_SLOT (CACFUnknown, NonDelegatingQueryInterface, 5),
        ZU_SLOT (CACFUnknown, NonDelegatingAddRef, 6),
        ZU_SLOT (CACFUnknown, NonDelegatingRelease, 7),
    });
}

// operator= is overloaded, so each overload is picked with a static_cast to its exact
// member-function type before slotOf reads it. The text overload must come first, at slot 6, and
// the string overload at slot 7. The parameter's entries are sampled from CloneValue at 2 to
// UpdateNormalizedValue at 54, so a shift anywhere in between fails at the next listed entry.
TEST (ZuAaxInterfacesTest, StringAndParameterKeepTheirTables)
{
    // Both start with a virtual destructor, which takes two slots.
    expectSlots ({
        ZU_SLOT (AAX_IString, Length, 2),
        ZU_SLOT (AAX_IString, MaxLength, 3),
        ZU_SLOT (AAX_IString, Get, 4),
        ZU_SLOT (AAX_IString, Set, 5),
        { "AAX_IString::operator= (text)", slotOf (static_cast<AAX_IString& (AAX_IString::*) (const char*)> (&AAX_IString::operator=)), 6 },
        { "AAX_IString::operator= (string)", slotOf (static_cast<AAX_IString& (AAX_IString::*) (const AAX_IString&)> (&AAX_IString::operator=)), 7 },

        // Entry n of the parameter's table (the destructor is 1) sits in slot n.
        ZU_SLOT (AAX_IParameter, CloneValue, 2),
        ZU_SLOT (AAX_IParameter, Identifier, 3),
        ZU_SLOT (AAX_IParameter, ShortenedName, 7),
        ZU_SLOT (AAX_IParameter, SetAutomationDelegate, 10),
        ZU_SLOT (AAX_IParameter, SetNormalizedValue, 13),
        ZU_SLOT (AAX_IParameter, SetNumberOfSteps, 18),
        ZU_SLOT (AAX_IParameter, GetValueStringOfLength, 24),
        ZU_SLOT (AAX_IParameter, GetNormalizedValueFromBool, 26),
        ZU_SLOT (AAX_IParameter, GetStringFromNormalizedValueOfLength, 35),
        ZU_SLOT (AAX_IParameter, SetValueFromString, 37),
        ZU_SLOT (AAX_IParameter, GetValueAsBool, 38),
        ZU_SLOT (AAX_IParameter, GetValueAsString, 42),
        ZU_SLOT (AAX_IParameter, SetValueWithBool, 43),
        ZU_SLOT (AAX_IParameter, SetValueWithString, 47),
        ZU_SLOT (AAX_IParameter, SetType, 48),
        ZU_SLOT (AAX_IParameter, GetOrientation, 51),
        ZU_SLOT (AAX_IParameter, SetTaperDelegate, 52),
        ZU_SLOT (AAX_IParameter, SetDisplayDelegate, 53),
        ZU_SLOT (AAX_IParameter, UpdateNormalizedValue, 54),
    });
}

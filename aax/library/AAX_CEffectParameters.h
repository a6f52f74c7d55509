#pragma once

#include "AAX_CChunkDataParser.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterStore.h"
#include "AAX_IEffectParameters.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class AAX_IAutomationDelegate;
class AAX_IController;
class AAX_ITransport;
class AAX_VAutomationDelegate;
class AAX_VController;
class AAX_VTransport;

/** The per-instance object through which the host asks for the plug-in's
    parameters, their values and texts, the saved state and the coefficient
    packets. Almost every entry finds the parameter by its ID in the store
    and forwards to it; an unknown ID answers -20001 unless said otherwise.

    Initialize makes the host's controller, automation and transport
    wrappers and runs EffectInit, where a derived class builds its
    parameters; Uninitialize deletes the parameters (which still talk to the
    automation delegate) and then the wrappers. A second Initialize starts
    with an Uninitialize; an object the host releases without one still gives
    its host references back.

    The library's own chunk is 'elck' ("Complete Controls State"): every
    parameter except the excluded ones (the master bypass always) as a typed
    entry under its ID; floats are stored as doubles, bools as 32-bit
    integers. A host must ask GetChunkSize before GetChunk. SetChunk takes a
    chunk whole or not at all: one that is not read whole, holds a value no
    parameter can take, or has entries but none of ours answers -20026 (one
    of size 0 or less -20008) and changes nothing.

    What the host hands over is not trusted: an entry that writes through a
    null pointer answers -20044 and writes nothing (GetParameterNameForLength
    -20002), and a value or delta that is not a finite float answers -20043
    and changes nothing.

    Threads: the host calls from threads of its choosing. The four chunk
    entries share one parser and are serialised by a lock of this object;
    the packet state is guarded by the dispatcher's lock; the change count
    is atomic. Parameters are created and deleted only in Initialize and
    Uninitialize, and one parameter must not be changed from two threads at
    once.
*/
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    /** 'elck', the four characters as a big-endian code. */
    static constexpr uint32_t controlsChunkId = 0x656C636B;
    static constexpr const char* controlsChunkName = "Complete Controls State";
    static constexpr const char* masterBypassId = "MasterBypassID";

    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result) override;

    //==============================================================================
    AAX_Result Initialize (IACFUnknown* hostUnknown) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (uint32_t type, const void* data, uint32_t size) override;
    AAX_Result GetParameterCount (int32_t* count) const override;
    AAX_Result GetMasterBypassParameterID (AAX_IString* id) const override;
    AAX_Result GetParameterAutomatable (const char* id, bool* automatable) const override;
    AAX_Result GetParameterStepCount (const char* id, int32_t* stepCount) const override;
    AAX_Result GetParameterName (const char* id, AAX_IString* name) const override;
    AAX_Result GetParameterNameForLength (const char* id, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalized (const char* id, double* value) const override;
    AAX_Result SetParameterDefaultNormalized (const char* id, double value) override;
    AAX_Result GetParameterType (const char* id, int32_t* type) const override;
    AAX_Result GetParameterOrientation (const char* id, int32_t* orientation) const override;
    AAX_Result GetParameterObject (const char* id, AAX_IParameter** parameter) const override;
    AAX_Result GetParameterIndex (const char* id, int32_t* index) const override;
    AAX_Result GetParameterIDAtIndex (int32_t index, AAX_IString* id) const override;
    AAX_Result Entry20 (zu::aax::Opaque, zu::aax::Opaque, int32_t* value) const override;
    AAX_Result GetParameterNormalizedFromString (const char* id, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromNormalized (const char* id, double value, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterValueString (const char* id, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterNormalized (const char* id, double* value) const override;
    AAX_Result SetParameterNormalized (const char* id, double value) override;
    AAX_Result SetParameterNormalizedRelative (const char* id, double delta) override;
    AAX_Result TouchParameter (const char* id) override;
    AAX_Result ReleaseParameter (const char* id) override;
    AAX_Result Entry29 (zu::aax::Opaque) override;
    AAX_Result UpdateParameterNormalized (const char* id, double value, int32_t source) override;
    AAX_Result UpdateParameterNormalizedRelative (const char* id, double delta) override;
    AAX_Result GeneratePackets() override;
    AAX_Result ResetFieldData (int32_t fieldIndex, void* data, uint32_t size) const override;
    AAX_Result GetChunkCount (int32_t* count) const override;
    AAX_Result GetChunkIDAtIndex (int32_t index, uint32_t* chunkId) const override;
    AAX_Result GetChunkSize (uint32_t chunkId, uint32_t* size) override;
    AAX_Result GetChunk (uint32_t chunkId, AAX_ChunkRecord* chunk) override;
    AAX_Result SetChunk (uint32_t chunkId, const AAX_ChunkRecord* chunk) override;
    AAX_Result CompareChunk (const AAX_ChunkRecord* chunk, bool* isEqual) override;
    AAX_Result GetChangeCount (int32_t* count) const override;
    AAX_Result Entry41 (zu::aax::Opaque) override;
    AAX_Result Entry42 (zu::aax::Opaque) override;
    AAX_Result Entry43 (zu::aax::Opaque, zu::aax::Opaque, zu::aax::Opaque, uint32_t* value) const override;
    AAX_Result Entry44 (zu::aax::Opaque) override;
    AAX_Result Entry45 (zu::aax::Opaque) override;
    AAX_Result RenderAudio (const zu::aax::RenderRecord* record) override;
    AAX_Result Entry47 (zu::aax::Opaque) override;
    AAX_Result Entry48 (zu::aax::Opaque) override;
    AAX_Result Entry49 (zu::aax::Opaque) override;
    AAX_Result Entry50 (zu::aax::Opaque) override;
    AAX_Result UpdatePageTable (uint32_t table, int32_t tableSize, IACFUnknown* hostUnknown, IACFUnknown* pageTable) const override;
    AAX_Result FillPageTable (uint32_t table, int32_t tableSize, AAX_IPageTable& pageTable) const override;

    //==============================================================================
    /** Leaves the parameter with this ID out of the 'elck' chunk (null: nothing). */
    void ExcludeParameterFromChunk (const char* id);

    /** Whether a value or delta from the host may reach a parameter: a
        number that stays finite as a float. */
    static bool IsUsableValue (double value) noexcept;

protected:
    /** Builds the parameters; runs inside Initialize. @returns 0 in the base. */
    virtual AAX_Result EffectInit();

    /** Fills the chunk parser from the current parameters (call under the chunk lock). */
    void FillChunkParser();

    /** Runs under the chunk lock before the 'elck' chunk is built or compared:
        a derived class whose values can change without the host hearing of
        it brings its parameters up to date here. Nothing in the base. */
    virtual void RefreshChunkedParameters() {}

    /** One more change the host should notice (GetChangeCount). */
    void IncrementChangeCount() noexcept { m_changeCount.fetch_add (1); }

    AAX_CParameterStore& ParameterStore() noexcept { return m_parameterStore; }
    const AAX_CParameterStore& ParameterStore() const noexcept { return m_parameterStore; }
    AAX_CPacketDispatcher& PacketDispatcher() noexcept { return m_packetDispatcher; }
    /** Null outside Initialize ... Uninitialize. */
    AAX_IController* Controller() const noexcept;
    AAX_ITransport* Transport() const noexcept;
    AAX_IAutomationDelegate* AutomationDelegate() const noexcept;

private:
    /** Runs action on the parameter with this ID. @returns 0, or -20001 when there is none. */
    template <typename Action>
    AAX_Result withParameter (const char* id, Action action) const;

    // The wrappers come first so that they go last: deleting a parameter
    // still unregisters it from the automation delegate.
    std::unique_ptr<AAX_VController> m_controller;
    std::unique_ptr<AAX_VTransport> m_transport;
    std::unique_ptr<AAX_VAutomationDelegate> m_automationDelegate;

    std::atomic<int32_t> m_changeCount { 0 };
    std::mutex m_chunkLock;
    int32_t m_lastChunkSize = 0;
    AAX_CChunkDataParser m_chunkParser;
    int32_t m_numChunkedParameters = 0;
    AAX_CPacketDispatcher m_packetDispatcher;
    std::set<std::string> m_excludedIds;
    AAX_CParameterStore m_parameterStore;
};

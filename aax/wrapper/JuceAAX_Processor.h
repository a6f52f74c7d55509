#pragma once

#include "ZuAaxProcessContext.h"
#include "ZuAaxProductIdentity.h"
#include "core/layouts/ChannelLayout.h"

#include "AAX_CEffectParameters.h"
#include "ZuAaxMessagePumpPart.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace AAXClasses
{

/** The effect-parameters object of one AAX instance: owns the product
    processor and translates between the host (parameters by ID, normalized
    doubles, chunks, notifications, context fields) and the processor
    (parameters by index, state blob). Publishes one AAX parameter per
    product parameter plus a master bypass whose packets reach context
    field 3, keeps the product state in the 'juce' chunk beside the
    library's 'elck', and keeps the processor prepared for the host's stem
    formats. Host channels are handed to the processor in its own order
    (ascending channel type) and back in the host's stem order.

    A 'juce' chunk the processor does not take whole (damaged, cut short,
    not a state of ours) is refused with -20026 and changes nothing. The
    processor may set a value without announcing it (the frame rate from
    the host's time code): the 'elck' chunk and its comparison bring the AAX
    parameters to the processor's values first, telling the host.

    Threads: the parameter, chunk and notification entries from any host
    thread (the parameter IDs and their index map are built in EffectInit
    and only read until the next one; lookups allocate nothing; each thread has its own chunk
    memory, under a lock). processContexts and RenderAudio on the audio
    thread: they allocate nothing in steady state and share only atomics
    with the other threads, plus the processor's callback lock, which
    preparation and the AudioSuite path take too. handleAsyncUpdate on the
    message thread. Initialize, ResetFieldData and Uninitialize on host
    threads, never during a block of the same instance.
*/
class JuceAAX_Processor : public AAX_CEffectParameters,
                          public juce::AudioPlayHead,
                          public juce::AudioProcessorListener,
                          public juce::AsyncUpdater
{
public:
    /** @param createProcessor builds the product processor (wrapper type 6). */
    explicit JuceAAX_Processor (juce::AudioProcessor* (*createProcessor) (int wrapperType));
    ~JuceAAX_Processor() override;

    static constexpr uint32_t juceChunkId = 0x6A756365; // 'juce'
    static constexpr int32_t juceChunkIndex = 1;

    //==============================================================================
    /** Also answers the message pump (ZuAaxMessagePump). */
    AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (uint32_t type, const void* data, uint32_t size) override;
    AAX_Result GetParameterName (const char* id, AAX_IString* name) const override;
    AAX_Result GetParameterNameForLength (const char* id, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalized (const char* id, double* value) const override;
    AAX_Result GetParameterNormalizedFromString (const char* id, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromNormalized (const char* id, double value, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterNormalized (const char* id, double* value) const override;
    AAX_Result SetParameterNormalized (const char* id, double value) override;
    AAX_Result SetParameterNormalizedRelative (const char* id, double delta) override;
    AAX_Result UpdateParameterNormalized (const char* id, double value, int32_t source) override;
    AAX_Result ResetFieldData (int32_t fieldIndex, void* data, uint32_t size) const override;
    AAX_Result GetChunkCount (int32_t* count) const override;
    AAX_Result GetChunkIDAtIndex (int32_t index, uint32_t* chunkId) const override;
    AAX_Result GetChunkSize (uint32_t chunkId, uint32_t* size) override;
    AAX_Result GetChunk (uint32_t chunkId, AAX_ChunkRecord* chunk) override;
    AAX_Result SetChunk (uint32_t chunkId, const AAX_ChunkRecord* chunk) override;
    AAX_Result RenderAudio (const zu::aax::RenderRecord* record) override;

    //==============================================================================
    /** The process procedure of every component: one block per context. Audio thread. */
    static void processContexts (zu::aax::AaxProcessContext* const* first, zu::aax::AaxProcessContext* const* end);

    /** Fits the processor to the host's stem formats and reports its latency.
        @returns 0, or -20009 when no layout fits (the processor is then released). */
    AAX_Result prepareProcessor();

    /** The product processor (the view and the AudioSuite processor reach it here). */
    juce::AudioProcessor& processor() const noexcept { return *m_processor; }
    bool isPrepared() const noexcept { return m_prepared.load(); }

    /** The index of the product parameter with this AAX ID, or -1 (also for
        the bypass, an unknown ID, or an object that is not a JuceAAX_Processor). */
    static int32_t paramIndexFromId (const AAX_IEffectParameters* object, const char* id);
    static bool isBypassId (const char* id) noexcept;
    /** The AAX ID of the product parameter at index, or null when there is none. */
    const char* paramIdAtIndex (int index) const noexcept;

    /** Runs the instance's pending message-thread work (the side-chain switch) now. */
    void dispatchPendingMessages() { handleUpdateNowIfNeeded(); }

    //==============================================================================
    juce::Optional<PositionInfo> getPosition() const override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void handleAsyncUpdate() override;

    /** Runs one block through the product processor under its callback lock. Audio thread. */
    void processThroughProduct (float* const* channels, int numChannels, int numSamples, bool bypass);

protected:
    AAX_Result EffectInit() override;
    /** Brings each AAX parameter to its product parameter's current value. */
    void RefreshChunkedParameters() override;

private:
    void addBypassParameter();
    void addProductParameters();
    int32_t indexOf (const char* id) const;
    juce::AudioProcessorParameter* parameterAt (int32_t index) const;
    /** Writes read (parameter) for the product parameter with this ID. @returns 0, or -20001 when there is none. */
    template <typename Read>
    AAX_Result readProductParameter (const char* id, double* value, Read read) const;
    juce::MemoryBlock& threadChunkMemory();
    void releaseProcessor();
    bool hostMainLayouts (ChannelLayout& in, ChannelLayout& out) const;
    void rebuildChannelOrders();
    void processHostBlock (float* const* inputs, float* const* outputs, int32_t sideChainIndex, int numSamples, bool bypass);

    juce::ScopedJuceInitialiser_GUI m_juceHold;
    ZuAaxMessagePumpPart m_messagePump { *this };
    std::unique_ptr<juce::AudioProcessor> m_processor;
    std::atomic<bool> m_prepared { false };
    juce::MidiBuffer m_midi;
    std::vector<float*> m_channels;
    /** Where the host scratch channels live when an output pointer is missing. */
    juce::AudioBuffer<float> m_scratch;
    float m_sampleRate = 0.0f;
    int32_t m_lastBufferSize = 1024;
    int32_t m_maxBufferSize = 1024;
    std::atomic<bool> m_hasSideChain { false };
    std::atomic<bool> m_sideChainCanBeDisabled { false };
    std::atomic<int32_t> m_sideChainChangePending { 0 };
    std::atomic<int32_t> m_sideChainWanted { 0 };
    /** Host position of each processor channel of the main buses (ascending type order). */
    std::vector<int> m_inputOrder, m_outputOrder;
    juce::StringArray m_parameterIds;
    std::unordered_map<std::string_view, int32_t> m_parameterIndexById;
    std::mutex m_chunkMemoryLock;
    std::map<long, juce::MemoryBlock> m_chunkMemory;
};

} // namespace AAXClasses

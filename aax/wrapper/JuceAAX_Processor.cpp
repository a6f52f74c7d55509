#include "JuceAAX_Processor.h"

#include "ZuAaxDescription.h"
#include "ZuAaxStems.h"
#include "core/processor/ZuJuceProcessorBase.h"

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CPacketHandler.h"
#include "AAX_CParameter.h"
#include "AAX_IController.h"
#include "AAX_ITransport.h"

#include <cstring>
#include <unistd.h>

namespace AAXClasses
{

namespace
{
constexpr const char* bypassId = AAX_CEffectParameters::masterBypassId;
constexpr int32_t bypassField = 3;
constexpr uint32_t notifyOffline = 0x41586F66; // 'AXof'
constexpr uint32_t notifyOnline = 0x41586F78; // 'AXox'
constexpr uint32_t notifyPreview = 0x41535076; // 'ASPv'

using BusesLayout = juce::AudioProcessor::BusesLayout;

/** Writes text (when there is somewhere to write it) and answers result. */
AAX_Result setText (AAX_IString* out, const juce::String& text, AAX_Result result = AAX_SUCCESS)
{
    if (out != nullptr)
        out->Set (text.toRawUTF8());
    return result;
}

/** For each channel of layout in ascending type order, its position in the
    host's order of layout's stem format (the whole row is searched). */
std::vector<int> hostPositions (const ChannelLayout& layout)
{
    const int count = layout.layoutSize();
    std::vector<int> positions ((size_t) count);
    const int32_t stem = zu::aax::stemFromChannelSet (layout, false);
    const int32_t* row = nullptr;
    for (const auto& candidate : zu::aax::stemChannelOrder)
        if (candidate[0] == stem)
            row = candidate;

    for (int k = 0; k < count; ++k)
    {
        positions[(size_t) k] = k;
        if (row == nullptr)
            continue;
        const int32_t type = layout.channelTypeAtIndex (k);
        for (int j = 0; j < 16 && row[1 + j] != 0; ++j)
            if (row[1 + j] == type)
                positions[(size_t) k] = j;
    }
    return positions;
}
} // namespace

//==============================================================================
JuceAAX_Processor::JuceAAX_Processor (juce::AudioProcessor* (*createProcessor) (int) )
    : m_processor (createProcessor (6))
{
    if (m_processor == nullptr)
        throw std::runtime_error ("no product processor");
    m_processor->setPlayHead (this);
    m_processor->addListener (this);
}

JuceAAX_Processor::~JuceAAX_Processor()
{
    cancelPendingUpdate();
    m_processor->removeListener (this);
    m_processor->setPlayHead (nullptr);
    m_processor.reset();
}

AAX_Result JuceAAX_Processor::NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result)
{
    return m_messagePump.answer (iid, result) ? AAX_SUCCESS : AAX_CEffectParameters::NonDelegatingQueryInterface (iid, result);
}

bool JuceAAX_Processor::isBypassId (const char* id) noexcept
{
    return id != nullptr && std::strcmp (id, bypassId) == 0;
}

int32_t JuceAAX_Processor::paramIndexFromId (const AAX_IEffectParameters* object, const char* id)
{
    const auto* self = dynamic_cast<const JuceAAX_Processor*> (object);
    return self != nullptr ? self->indexOf (id) : -1;
}

const char* JuceAAX_Processor::paramIdAtIndex (int index) const noexcept
{
    return index >= 0 && index < m_parameterIds.size() ? m_parameterIds[index].toRawUTF8() : nullptr;
}

int32_t JuceAAX_Processor::indexOf (const char* id) const
{
    if (id == nullptr || isBypassId (id))
        return -1;
    const auto found = m_parameterIndexById.find (std::string_view (id));
    return found != m_parameterIndexById.end() ? found->second : -1;
}

juce::AudioProcessorParameter* JuceAAX_Processor::parameterAt (int32_t index) const
{
    const auto& parameters = m_processor->getParameters();
    return index >= 0 && index < parameters.size() ? parameters[index] : nullptr;
}

template <typename Read>
AAX_Result JuceAAX_Processor::readProductParameter (const char* id, double* value, Read read) const
{
    auto* parameter = parameterAt (indexOf (id));
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (value != nullptr)
        *value = (double) read (*parameter);
    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result JuceAAX_Processor::EffectInit()
{
    cancelPendingUpdate();
    if (auto* controller = Controller())
        controller->GetSampleRate (&m_sampleRate);
    m_sideChainChangePending.store (0);

    if (const AAX_Result result = prepareProcessor(); result != AAX_SUCCESS)
        return result;

    addBypassParameter();
    addProductParameters();
    return AAX_SUCCESS;
}

void JuceAAX_Processor::addBypassParameter()
{
    auto* bypass = new AAX_CParameter<bool> (bypassId, AAX_CString ("Master Bypass"), false, AAX_CBinaryTaperDelegate<bool>(), AAX_CBinaryDisplayDelegate<bool> ("Off", "Bypassed"), true);
    bypass->SetNumberOfSteps (2);
    bypass->SetType (0);
    ParameterStore().AddParameter (bypass);
    PacketDispatcher().RegisterPacket (bypassId, bypassField, AAX_CPacketHandler<AAX_CPacketDispatcher> (&PacketDispatcher(), &AAX_CPacketDispatcher::FillValuePacket));
}

void JuceAAX_Processor::addProductParameters()
{
    // A second Initialize builds them again, as it does the AAX parameters.
    m_parameterIds.clear();
    m_parameterIndexById.clear();

    const auto& parameters = m_processor->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameters[i]);
        m_parameterIds.add (hosted != nullptr ? hosted->getParameterID().substring (0, 31) : juce::String (i));
    }
    // Keyed by views of the texts above, which stay put from here on: a
    // lookup allocates nothing (the processor may announce values from any thread).
    for (int i = 0; i < m_parameterIds.size(); ++i)
        m_parameterIndexById[std::string_view (m_parameterIds[i].toRawUTF8())] = i;

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        const juce::String& id = m_parameterIds[i];

        if (((int) parameter->getCategory() >> 16) == 2)
            continue;

        auto* aaxParameter = new AAX_CParameter<float> (id.toRawUTF8(), AAX_CString (parameter->getName (31).toRawUTF8()), parameter->getDefaultValue(), AAX_CLinearTaperDelegate<float, 0> (0.0f, 1.0f), AAX_CNumberDisplayDelegate<float, 3, 0>(), parameter->isAutomatable());
        aaxParameter->AddShortenedName (AAX_CString (parameter->getName (4).toRawUTF8()));
        const int steps = parameter->getNumSteps();
        aaxParameter->SetNumberOfSteps ((uint32_t) steps);
        aaxParameter->SetType (steps > 1000 ? 1 : 0);
        aaxParameter->SetOrientation (parameter->isOrientationInverted() ? 19 : 0);
        ParameterStore().AddParameter (aaxParameter);
    }
}

AAX_Result JuceAAX_Processor::Uninitialize()
{
    cancelPendingUpdate();
    if (m_prepared.load())
    {
        m_sideChainChangePending.store (0);
        releaseProcessor();
    }
    return AAX_CEffectParameters::Uninitialize();
}

void JuceAAX_Processor::releaseProcessor()
{
    const juce::ScopedLock lock (m_processor->getCallbackLock());
    m_prepared.store (false);
    m_processor->releaseResources();
}

AAX_Result JuceAAX_Processor::NotificationReceived (uint32_t type, const void* data, uint32_t size)
{
    if (type == notifyOffline)
        m_processor->setNonRealtime (true);
    else if (type == notifyOnline)
        m_processor->setNonRealtime (false);
    else if (type == notifyPreview && data != nullptr && size >= sizeof (int32_t))
        if (auto* preview = ParameterStore().FindParameter ("PreviewID"))
        {
            int32_t value = 0;
            std::memcpy (&value, data, sizeof (value));
            preview->SetValueWithBool (value != 0);
        }
    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result JuceAAX_Processor::GetParameterName (const char* id, AAX_IString* name) const
{
    if (name == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (isBypassId (id))
        return setText (name, "Master Bypass");
    auto* parameter = parameterAt (indexOf (id));
    if (parameter == nullptr)
        return setText (name, {}, AAX_ERROR_INVALID_PARAMETER_ID);
    setText (name, parameter->getName (31));
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterNameForLength (const char* id, AAX_IString* name, int32_t length) const
{
    if (name == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    if (isBypassId (id))
    {
        setText (name, length >= 13 ? "Master Bypass" : length >= 8 ? "Mast Byp"
                                                    : length >= 6   ? "MstByp"
                                                                    : "MByp");
        return AAX_SUCCESS;
    }
    auto* parameter = parameterAt (indexOf (id));
    if (parameter == nullptr)
        return setText (name, {}, AAX_ERROR_INVALID_PARAMETER_ID);
    setText (name, parameter->getName (juce::jmax (0, length)));
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterDefaultNormalized (const char* id, double* value) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (isBypassId (id))
    {
        *value = 0.0;
        return AAX_SUCCESS;
    }
    return readProductParameter (id, value, [] (const juce::AudioProcessorParameter& p) { return p.getDefaultValue(); });
}

AAX_Result JuceAAX_Processor::GetParameterNormalizedFromString (const char* id, double* value, const AAX_IString& text) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (isBypassId (id))
    {
        *value = text.Get() != nullptr && text.Get()[0] == 'B' ? 1.0 : 0.0;
        return AAX_SUCCESS;
    }
    if (auto* parameter = parameterAt (indexOf (id)))
    {
        *value = (double) parameter->getValueForText (juce::String::fromUTF8 (text.Get()));
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterNormalizedFromString (id, value, text);
}

AAX_Result JuceAAX_Processor::GetParameterStringFromNormalized (const char* id, double value, AAX_IString* text, int32_t maxLength) const
{
    if (text == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (isBypassId (id))
    {
        setText (text, value == 0.0 ? "Off" : maxLength >= 8 ? "Bypassed"
                                                             : "Byp");
        return AAX_SUCCESS;
    }
    auto* parameter = parameterAt (indexOf (id));
    if (parameter == nullptr)
        return setText (text, {}, AAX_ERROR_INVALID_PARAMETER_ID);
    setText (text, parameter->getText ((float) value, juce::jmax (0, maxLength)));
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterNormalized (const char* id, double* value) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (isBypassId (id))
    {
        auto* bypass = ParameterStore().FindParameter (bypassId);
        if (bypass == nullptr)
            return AAX_ERROR_INVALID_PARAMETER_ID;
        *value = bypass->GetNormalizedValue();
        return AAX_SUCCESS;
    }
    return readProductParameter (id, value, [] (const juce::AudioProcessorParameter& p) { return p.getValue(); });
}

AAX_Result JuceAAX_Processor::SetParameterNormalized (const char* id, double value)
{
    if (! IsUsableValue (value))
        return AAX_ERROR_INVALID_ARGUMENT;
    if (isBypassId (id))
    {
        auto* bypass = ParameterStore().FindParameter (bypassId);
        if (bypass == nullptr)
            return AAX_ERROR_INVALID_PARAMETER_ID;
        bypass->SetNormalizedValue (value);
        return AAX_SUCCESS;
    }
    auto* parameter = parameterAt (indexOf (id));
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (auto* stored = ParameterStore().FindParameter (id))
        stored->SetValueWithFloat ((float) value);
    parameter->setValue ((float) value);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::SetParameterNormalizedRelative (const char* id, double delta)
{
    if (! IsUsableValue (delta))
        return AAX_ERROR_INVALID_ARGUMENT;
    if (isBypassId (id))
        return AAX_CEffectParameters::SetParameterNormalizedRelative (id, delta);
    auto* parameter = parameterAt (indexOf (id));
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    const float value = juce::jlimit (0.0f, 1.0f, parameter->getValue() + (float) delta);
    parameter->setValue (value);
    if (auto* stored = ParameterStore().FindParameter (id))
        stored->SetValueWithFloat (value);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::UpdateParameterNormalized (const char* id, double value, int32_t source)
{
    if (! IsUsableValue (value))
        return AAX_ERROR_INVALID_ARGUMENT;
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalized (id, value, source);
    if (! isBypassId (id))
        if (auto* parameter = parameterAt (indexOf (id)))
            parameter->setValue ((float) value);
    return result;
}

//==============================================================================
AAX_Result JuceAAX_Processor::ResetFieldData (int32_t fieldIndex, void* data, uint32_t size) const
{
    if (data == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (fieldIndex == 4)
    {
        const auto* self = this;
        for (uint32_t slot = 0; slot + sizeof (void*) <= size; slot += sizeof (void*))
            std::memcpy (static_cast<char*> (data) + slot, &self, sizeof (void*));
    }
    else if (fieldIndex == 5)
    {
        // The host's table declares this entry const; preparing is what field 5 stands for.
        const_cast<JuceAAX_Processor*> (this)->prepareProcessor();
        const int32_t one = 1;
        for (uint32_t slot = 0; slot + sizeof (one) <= size; slot += sizeof (one))
            std::memcpy (static_cast<char*> (data) + slot, &one, sizeof (one));
    }
    else
    {
        std::memset (data, 0, size);
    }
    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result JuceAAX_Processor::GetChunkCount (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *count = juceChunkIndex + 1;
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunkIDAtIndex (int32_t index, uint32_t* chunkId) const
{
    if (chunkId == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *chunkId = index == juceChunkIndex ? juceChunkId : index == 0 ? controlsChunkId
                                                                  : 0;
    return index == juceChunkIndex || index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

juce::MemoryBlock& JuceAAX_Processor::threadChunkMemory()
{
    const std::lock_guard<std::mutex> lock (m_chunkMemoryLock);
    return m_chunkMemory[(long) gettid()];
}

AAX_Result JuceAAX_Processor::GetChunkSize (uint32_t chunkId, uint32_t* size)
{
    if (chunkId != juceChunkId || size == nullptr)
        return AAX_CEffectParameters::GetChunkSize (chunkId, size);

    auto& memory = threadChunkMemory();
    memory.reset();
    m_processor->getStateInformation (memory);
    *size = (uint32_t) memory.getSize();
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunk (uint32_t chunkId, AAX_ChunkRecord* chunk)
{
    if (chunkId != juceChunkId || chunk == nullptr)
        return AAX_CEffectParameters::GetChunk (chunkId, chunk);

    auto& memory = threadChunkMemory();
    if (memory.isEmpty())
        return AAX_ERROR_INCORRECT_CHUNK_SIZE; // no size was asked for on this thread
    chunk->size = (int32_t) memory.getSize();
    std::memcpy (chunk->data, memory.getData(), memory.getSize());
    memory.reset();
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::SetChunk (uint32_t chunkId, const AAX_ChunkRecord* chunk)
{
    if (chunkId != juceChunkId || chunk == nullptr)
        return AAX_CEffectParameters::SetChunk (chunkId, chunk);
    if (chunk->size <= 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    // The processor takes a state whole or leaves everything as it was.
    if (auto* base = dynamic_cast<ZuJuceProcessorBase*> (m_processor.get()))
    {
        if (! base->loadStateInformation (chunk->data, chunk->size))
            return AAX_ERROR_MALFORMED_CHUNK;
    }
    else
    {
        m_processor->setStateInformation (chunk->data, chunk->size);
    }

    const auto& parameters = m_processor->getParameters();
    for (int i = 0; i < parameters.size() && i < m_parameterIds.size(); ++i)
        SetParameterNormalized (m_parameterIds[i].toRawUTF8(), (double) parameters[i]->getValue());
    return AAX_SUCCESS;
}

void JuceAAX_Processor::RefreshChunkedParameters()
{
    // The processor may change a value without announcing it (its own
    // unannounced sets): the host hears of it here, before it reads the chunk.
    const auto& parameters = m_processor->getParameters();
    for (int i = 0; i < parameters.size() && i < m_parameterIds.size(); ++i)
    {
        const char* id = m_parameterIds[i].toRawUTF8();
        auto* stored = ParameterStore().FindParameter (id);
        float storedValue = 0.0f;
        if (stored == nullptr || ! stored->GetValueAsFloat (&storedValue))
            continue;

        const float current = parameters[i]->getValue();
        if (current != storedValue && IsUsableValue (current))
            AAX_CEffectParameters::UpdateParameterNormalized (id, (double) current, 0);
    }
}

//==============================================================================
void JuceAAX_Processor::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    if (index >= 0 && index < m_parameterIds.size())
        SetParameterNormalized (m_parameterIds[index].toRawUTF8(), (double) value);
}

void JuceAAX_Processor::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    IncrementChangeCount();
    if (auto* controller = Controller())
        controller->SetSignalLatency (m_processor->getLatencySamples());
}

void JuceAAX_Processor::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (index >= 0 && index < m_parameterIds.size())
        TouchParameter (m_parameterIds[index].toRawUTF8());
}

void JuceAAX_Processor::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (index >= 0 && index < m_parameterIds.size())
        ReleaseParameter (m_parameterIds[index].toRawUTF8());
}

//==============================================================================
bool JuceAAX_Processor::hostMainLayouts (ChannelLayout& in, ChannelLayout& out) const
{
    int32_t inStem = zu::aax::stemNone;
    int32_t outStem = zu::aax::stemNone;
    if (auto* controller = Controller())
    {
        controller->GetInputStemFormat (&inStem);
        controller->GetOutputStemFormat (&outStem);
    }
    const bool hasInputBus = m_processor->getBusCount (true) > 0;
    const bool hasOutputBus = m_processor->getBusCount (false) > 0;
    in = hasInputBus ? zu::aax::channelSetFromStem (inStem) : ChannelLayout();
    out = hasOutputBus ? zu::aax::channelSetFromStem (outStem) : ChannelLayout();

    const ChannelLayout empty;
    if ((in == empty && inStem != zu::aax::stemNone) || (out == empty && outStem != zu::aax::stemNone))
        return false;
    return ! ((in != empty && ! hasInputBus) || (out != empty && ! hasOutputBus));
}

AAX_Result JuceAAX_Processor::prepareProcessor()
{
    const auto old = m_processor->getBusesLayout();
    ChannelLayout in, out;
    BusesLayout full;
    if (! hostMainLayouts (in, out) || ! zu::aax::fullLayoutForStems (*m_processor, in, out, full))
    {
        if (m_prepared.load())
            releaseProcessor();
        return AAX_ERROR_UNIMPLEMENTED;
    }

    const bool hasSideChain = full.inputBuses.size() >= 2 && full.inputBuses.getReference (1).size() == 1;
    m_hasSideChain.store (hasSideChain);
    if (hasSideChain)
    {
        m_sideChainWanted.store (1);
        auto candidate = full;
        candidate.inputBuses.getReference (1) = juce::AudioChannelSet::disabled();
        const bool canDisable = m_processor->checkBusesLayoutSupported (candidate);
        m_sideChainCanBeDisabled.store (canDisable);
        if (canDisable)
        {
            m_sideChainWanted.store (0);
            full = candidate;
        }
    }

    const bool changed = old.inputBuses != full.inputBuses || old.outputBuses != full.outputBuses;
    if (changed && ! m_processor->setBusesLayout (full))
    {
        if (m_prepared.load())
            releaseProcessor();
        return AAX_ERROR_UNIMPLEMENTED;
    }

    if (changed || ! m_prepared.load())
    {
        const juce::ScopedLock lock (m_processor->getCallbackLock());
        if (m_prepared.exchange (false))
            m_processor->releaseResources();
        m_processor->setRateAndBufferSizeDetails (m_sampleRate, m_lastBufferSize);
        m_processor->prepareToPlay (m_sampleRate, m_lastBufferSize);
        m_maxBufferSize = m_lastBufferSize;
        rebuildChannelOrders();
    }

    if (auto* controller = Controller())
        controller->SetSignalLatency (m_processor->getLatencySamples());
    m_prepared.store (true);
    return AAX_SUCCESS;
}

void JuceAAX_Processor::rebuildChannelOrders()
{
    // Called under the callback lock, where no block runs.
    const auto layouts = m_processor->getBusesLayout();
    const auto mainOf = [] (const juce::Array<juce::AudioChannelSet>& buses) {
        return buses.isEmpty() ? ChannelLayout() : ChannelLayout::fromAudioChannelSet (buses.getReference (0));
    };
    m_inputOrder = hostPositions (mainOf (layouts.inputBuses));
    m_outputOrder = hostPositions (mainOf (layouts.outputBuses));

    const int channels = juce::jmax (m_processor->getTotalNumInputChannels(), m_processor->getTotalNumOutputChannels());
    m_channels.assign ((size_t) channels + 1, nullptr);
    m_scratch.setSize (juce::jmax (1, channels), m_maxBufferSize);
}

//==============================================================================
void JuceAAX_Processor::processContexts (zu::aax::AaxProcessContext* const* first, zu::aax::AaxProcessContext* const* end)
{
    for (auto* const* context = first; context != end; ++context)
    {
        const auto& fields = **context;
        if (fields.instance == nullptr || fields.instance[0] == nullptr)
            continue;
        auto* self = static_cast<JuceAAX_Processor*> (fields.instance[0]);

        int32_t sideChain = -1;
        if (self->m_hasSideChain.load() && fields.sideChainIndex != nullptr && *fields.sideChainIndex > 0)
            sideChain = *fields.sideChainIndex;

        const bool bypass = fields.bypass != nullptr && *fields.bypass != 0;
        const int numSamples = fields.bufferLength != nullptr ? *fields.bufferLength : 0;
        self->processHostBlock (fields.inputs, fields.outputs, sideChain, numSamples, bypass);
    }
}

AAX_Result JuceAAX_Processor::RenderAudio (const zu::aax::RenderRecord* record)
{
    if (record != nullptr && record->sampleCount != nullptr)
        processHostBlock (record->inputs, record->outputs, 0, *record->sampleCount, false);
    return AAX_SUCCESS;
}

void JuceAAX_Processor::processHostBlock (float* const* inputs, float* const* outputs, int32_t sideChainIndex, int numSamples, bool bypass)
{
    if (numSamples <= 0)
        return;

    const int numIns = m_processor->getTotalNumInputChannels();
    const int numOuts = m_processor->getTotalNumOutputChannels();
    bool silent = m_processor->isSuspended() || ! m_prepared.load();

    if (m_sideChainChangePending.load() != 0)
        silent = true;
    else if (m_hasSideChain.load() && m_sideChainCanBeDisabled.load() && (m_sideChainWanted.load() != 0) != (sideChainIndex != -1))
    {
        m_sideChainWanted.exchange (sideChainIndex != -1 ? 1 : 0);
        m_sideChainChangePending.exchange (1);
        triggerAsyncUpdate();
        silent = true;
    }

    const auto hostOutput = [&] (int processorChannel) -> float* {
        const int host = processorChannel < (int) m_outputOrder.size() ? m_outputOrder[(size_t) processorChannel] : processorChannel;
        return outputs != nullptr ? outputs[host] : nullptr;
    };
    const auto hostInput = [&] (int processorChannel) -> const float* {
        const int host = processorChannel < (int) m_inputOrder.size() ? m_inputOrder[(size_t) processorChannel] : processorChannel;
        return inputs != nullptr ? inputs[host] : nullptr;
    };

    if (silent)
    {
        for (int i = 0; i < numOuts; ++i)
            if (auto* out = hostOutput (i))
                std::fill (out, out + numSamples, 0.0f);
        return;
    }

    const int numChannels = juce::jmax (numIns, numOuts);
    if (numChannels == 0 || (size_t) numChannels >= m_channels.size())
        return; // the channel list is sized by preparation, for the prepared layout

    if (numSamples > m_scratch.getNumSamples())
    {
        // A block larger than any before: prepared again below, under the callback lock.
        const juce::ScopedLock lock (m_processor->getCallbackLock());
        m_scratch.setSize (m_scratch.getNumChannels(), numSamples, false, false, true);
    }

    for (int i = 0; i < numChannels; ++i)
    {
        float* out = i < numOuts ? hostOutput (i) : nullptr;
        const float* in = i < numIns ? hostInput (i) : nullptr;
        float* channel = out;
        if (channel == nullptr)
            channel = i < numIns && numOuts <= i ? const_cast<float*> (in) : m_scratch.getWritePointer (i);
        if (channel == nullptr)
            channel = m_scratch.getWritePointer (i);

        if (channel != in)
        {
            if (in != nullptr)
                std::copy (in, in + numSamples, channel);
            else
                std::fill (channel, channel + numSamples, 0.0f);
        }
        m_channels[(size_t) i] = channel;
    }

    processThroughProduct (m_channels.data(), numChannels, numSamples, bypass);
}

void JuceAAX_Processor::processThroughProduct (float* const* channels, int numChannels, int numSamples, bool bypass)
{
    juce::AudioBuffer<float> buffer (channels, numChannels, numSamples);
    m_midi.clear();

    const juce::ScopedLock lock (m_processor->getCallbackLock());
    if (numSamples != m_lastBufferSize)
    {
        m_lastBufferSize = numSamples;
        m_processor->setRateAndBufferSizeDetails (m_sampleRate, numSamples);
        if (numSamples > m_maxBufferSize)
        {
            m_processor->prepareToPlay (m_sampleRate, numSamples);
            m_maxBufferSize = numSamples;
        }
    }

    if (bypass)
        m_processor->processBlockBypassed (buffer, m_midi);
    else
        m_processor->processBlock (buffer, m_midi);
}

void JuceAAX_Processor::handleAsyncUpdate()
{
    if (m_sideChainChangePending.load() == 0)
        return;

    const int sideChannels = m_processor->getBusCount (true) > 1 ? m_processor->getChannelCountOfBus (true, 1) : 0;
    const bool wanted = m_sideChainWanted.load() != 0;
    if (m_hasSideChain.load() && m_sideChainCanBeDisabled.load() && wanted != (sideChannels > 0))
    {
        const juce::ScopedLock lock (m_processor->getCallbackLock());
        if (m_prepared.exchange (false))
            m_processor->releaseResources();
        if (auto* bus = m_processor->getBus (true, 1))
            bus->setCurrentLayout (wanted ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::disabled());
        m_processor->prepareToPlay (m_processor->getSampleRate(), m_processor->getBlockSize());
        rebuildChannelOrders();
        m_prepared.store (true);
    }
    m_sideChainChangePending.exchange (0);
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> JuceAAX_Processor::getPosition() const
{
    PositionInfo info;
    auto* transport = Transport();
    if (transport == nullptr)
        return info;

    double tempo = 0.0;
    transport->GetCurrentTempo (&tempo);
    info.setBpm (tempo);

    int32_t numerator = 4, denominator = 4;
    transport->GetCurrentMeter (&numerator, &denominator);
    info.setTimeSignature (TimeSignature { numerator, denominator });

    int64_t samples = 0;
    bool playing = false;
    if (transport->IsTransportPlaying (&playing) != AAX_SUCCESS)
        playing = false;
    info.setIsPlaying (playing);
    if (playing || transport->GetStoppedSampleLocation (&samples) != AAX_SUCCESS)
        transport->GetCurrentNativeSampleLocation (&samples);
    info.setTimeInSamples (samples);
    info.setTimeInSeconds (m_sampleRate > 0.0f ? (double) samples / (double) m_sampleRate : 0.0);

    int64_t ticks = 0;
    transport->GetCurrentTickPosition (&ticks);
    info.setPpqPosition ((double) ticks / 960000.0);

    bool looping = false;
    int64_t loopStart = 0, loopEnd = 0;
    transport->GetCurrentLoopPosition (&looping, &loopStart, &loopEnd);
    info.setIsLooping (looping);
    info.setLoopPoints (LoopPoints { (double) loopStart / 960000.0, (double) loopEnd / 960000.0 });

    double editOrigin = 0.0;
    int32_t frameRateCode = 0, offset = 0;
    if (transport->GetTimeCodeInfo (&frameRateCode, &offset) == AAX_SUCCESS)
    {
        double divisor = 24.0;
        switch (frameRateCode)
        {
            case 1:
                info.setFrameRate (FrameRate().withBaseRate (24));
                break;
            case 2:
                info.setFrameRate (FrameRate().withBaseRate (25));
                divisor = 25.0;
                break;
            case 3:
                info.setFrameRate (FrameRate().withBaseRate (30).withPullDown());
                divisor = 29.97002997;
                break;
            case 4:
                info.setFrameRate (FrameRate().withBaseRate (30).withPullDown().withDrop());
                divisor = 29.97002997;
                break;
            case 5:
                info.setFrameRate (FrameRate().withBaseRate (30));
                divisor = 30.0;
                break;
            case 6:
                info.setFrameRate (FrameRate().withBaseRate (30).withDrop());
                divisor = 30.0;
                break;
            case 7:
                divisor = 23.976;
                break;
            default:
                break;
        }
        editOrigin = (double) offset / divisor;
    }
    info.setEditOriginTime (editOrigin);
    info.setIsRecording (false);
    info.setPpqPositionOfLastBarStart (0.0);
    return info;
}

} // namespace AAXClasses

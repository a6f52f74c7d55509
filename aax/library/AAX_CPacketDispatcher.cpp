/*
 * Keeps one packet record per algorithm field and a multimap from parameter ID to (packet,
 * handler) entries, all behind one recursive mutex. RegisterPacket builds the ties and SetDirty
 * marks the packets of an ID. Dispatch walks the entries in ID order, has each dirty packet's
 * handler fill it, then posts it through the borrowed controller. FillValuePacket is a handler
 * body that copies a parameter's current value into a packet.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_IController.h"
#include "AAX_IParameter.h"

#include <cstring>

namespace
{
template <typename Value>
void writeNative (AAX_CPacketRecord& packet, Value value)
{
    // Resizing first makes the payload exactly the value's size, so a float leaves 4 bytes and a
    // double 8, whatever the packet held before.
    packet.SetPayloadSize (sizeof (Value));
    std::memcpy (packet.Payload(), &value, sizeof (Value));
}
} // namespace

AAX_CPacketDispatcher::AAX_CPacketDispatcher()
    : m_mutex (std::make_unique<AAX_CRecursiveMutex>())
{
}

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    const AAX_CRecursiveMutex::ScopedLock lock (m_mutex.get());
    // Handlers go first, since each entry points into a record owned by m_packets.
    m_handlers.clear();
    m_packets.clear();
}

void AAX_CPacketDispatcher::SetController (AAX_IController* controller)
{
    const AAX_CRecursiveMutex::ScopedLock lock (m_mutex.get());
    m_controller = controller;
}

void AAX_CPacketDispatcher::SetEffectParameters (AAX_IACFEffectParameters* effectParameters)
{
    const AAX_CRecursiveMutex::ScopedLock lock (m_mutex.get());
    m_effectParameters = effectParameters;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (const char* parameterId, int32_t fieldIndex, const AAX_IPacketHandler& handler)
{
    const AAX_CRecursiveMutex::ScopedLock lock (m_mutex.get());

    // operator[] inserts an empty pointer for a new field, so a second ID registered on the same
    // field reuses the one record.
    auto& packet = m_packets[fieldIndex];
    if (packet == nullptr)
        packet = std::make_unique<AAX_CPacketRecord> (fieldIndex);

    // A multimap keeps entries of one ID in the order of registration.
    m_handlers.emplace (parameterId != nullptr ? parameterId : "", Entry { packet.get(), std::unique_ptr<AAX_IPacketHandler> (handler.Clone()) });
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::SetDirty (const char* parameterId)
{
    if (parameterId == nullptr)
        return AAX_SUCCESS;

    const AAX_CRecursiveMutex::ScopedLock lock (m_mutex.get());
    // Every entry of the ID is marked; for example, an ID registered for fields 3 and 5 dirties
    // both records.
    const auto range = m_handlers.equal_range (parameterId);
    for (auto entry = range.first; entry != range.second; ++entry)
        entry->second.packet->SetDirty (true);
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
    const AAX_CRecursiveMutex::ScopedLock lock (m_mutex.get());

    // The controller is gone after Uninitialize: nothing to post through.
    if (m_controller == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    AAX_Result result = AAX_SUCCESS;
    for (auto& [id, entry] : m_handlers)
    {
        auto& packet = *entry.packet;
        // Entries that share a field meet the same record. The first in ID order clears the dirty
        // flag, so later entries skip it and the field is posted once.
        if (! packet.IsDirty())
            continue;

        // A failing handler is not reported; its packet waits for the next change.
        if (entry.handler->Call (id.c_str(), packet) == AAX_SUCCESS)
            result = m_controller->PostPacket (packet.FieldIndex(), packet.Payload(), packet.PayloadSize());
        packet.SetDirty (false);
    }
    return result;
}

AAX_Result AAX_CPacketDispatcher::FillValuePacket (const char* parameterId, AAX_CPacketRecord& packet)
{
    AAX_IParameter* parameter = nullptr;
    // Fails when no effect parameters are set, when the ID is unknown, or when the lookup yields
    // null.
    if (m_effectParameters == nullptr || m_effectParameters->GetParameterObject (parameterId, &parameter) != AAX_SUCCESS || parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    bool boolValue = false;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    double doubleValue = 0.0;

    // The first getter that succeeds decides the layout; for example, a true bool is written as
    // the 32-bit integer 1 in 4 bytes. When all four getters fail, the packet is left as it was.
    if (parameter->GetValueAsBool (&boolValue))
        writeNative (packet, (int32_t) (boolValue ? 1 : 0));
    else if (parameter->GetValueAsFloat (&floatValue))
        writeNative (packet, floatValue);
    else if (parameter->GetValueAsInt32 (&intValue))
        writeNative (packet, intValue);
    else if (parameter->GetValueAsDouble (&doubleValue))
        writeNative (packet, doubleValue);
    else
        return AAX_ERROR_NULL_OBJECT;

    return AAX_SUCCESS;
}

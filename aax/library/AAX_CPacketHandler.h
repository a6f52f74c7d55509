#pragma once

#include "AAX_IPacketHandler.h"

/** A packet handler that calls a member of a worker object: the callback
    that takes the parameter ID when there is one, else the one that takes
    only the packet; -20004 with neither.

    Threads: as AAX_IPacketHandler.
*/
template <class Worker>
class AAX_CPacketHandler : public AAX_IPacketHandler
{
public:
    using PacketCallback = AAX_Result (Worker::*) (AAX_CPacketRecord&);
    using IdCallback = AAX_Result (Worker::*) (const char*, AAX_CPacketRecord&);

    AAX_CPacketHandler (Worker* worker, PacketCallback callback) noexcept : m_worker (worker), m_packetCallback (callback) {}
    AAX_CPacketHandler (Worker* worker, IdCallback callback) noexcept : m_worker (worker), m_idCallback (callback) {}

    AAX_IPacketHandler* Clone() const override { return new AAX_CPacketHandler (*this); }

    AAX_Result Call (const char* parameterId, AAX_CPacketRecord& packet) const override
    {
        if (m_worker != nullptr && m_idCallback != nullptr)
            return (m_worker->*m_idCallback) (parameterId, packet);
        if (m_worker != nullptr && m_packetCallback != nullptr)
            return (m_worker->*m_packetCallback) (packet);
        return AAX_ERROR_NULL_OBJECT;
    }

private:
    Worker* m_worker;
    PacketCallback m_packetCallback = nullptr;
    IdCallback m_idCallback = nullptr;
};

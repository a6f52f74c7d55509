#pragma once

#include "AAX_CPacketRecord.h"
#include "AAX_CRecursiveMutex.h"
#include "AAX_IPacketHandler.h"

#include <map>
#include <memory>
#include <string>

class AAX_IController;

/** Turns parameter changes into coefficient packets for the host: each
    registered parameter ID is tied to the packet of one algorithm field and
    to a handler that fills it. A value update marks the ID's packets dirty;
    the host's packet-generation call has each dirty packet filled and posts
    it through the controller. Several IDs may share one field, which is then
    filled (by the ID that sorts first) and posted once per dispatch.

    Without a controller (before Initialize, after Uninitialize) Dispatch
    posts nothing and answers -20004.

    Owned by the effect parameters; the controller and the effect parameters
    are borrowed.

    Threads: any; RegisterPacket, SetDirty, Dispatch and destruction run
    under a recursive lock, so a handler may call back into the dispatcher.
    SetController and SetEffectParameters from Initialize and Uninitialize.
*/
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher();
    ~AAX_CPacketDispatcher();

    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;

    /** The controller packets are posted through (borrowed; null to forget it). */
    void SetController (AAX_IController* controller);
    /** Where FillValuePacket finds parameters (borrowed). */
    void SetEffectParameters (AAX_IACFEffectParameters* effectParameters);

    //==============================================================================
    /** Ties parameterId to the packet of fieldIndex (made when new) and a copy of handler. */
    AAX_Result RegisterPacket (const char* parameterId, int32_t fieldIndex, const AAX_IPacketHandler& handler);
    /** Marks every packet tied to parameterId (exact match). @returns 0 always. */
    AAX_Result SetDirty (const char* parameterId);
    /** Fills and posts every dirty packet once. @returns the last post's result, 0 with none. */
    AAX_Result Dispatch();

    /** The standard handler: the parameter's value, native byte order: a
        bool as a 32-bit 0 or 1, a float, a 32-bit integer or a double.
        @returns -20004 for an unknown parameter or a value of no such type. */
    AAX_Result FillValuePacket (const char* parameterId, AAX_CPacketRecord& packet);

private:
    struct Entry
    {
        AAX_CPacketRecord* packet;
        std::unique_ptr<AAX_IPacketHandler> handler;
    };

    std::map<int32_t, std::unique_ptr<AAX_CPacketRecord>> m_packets;
    std::multimap<std::string, Entry> m_handlers;
    AAX_IController* m_controller = nullptr;
    AAX_IACFEffectParameters* m_effectParameters = nullptr;
    std::unique_ptr<AAX_CRecursiveMutex> m_mutex;
};

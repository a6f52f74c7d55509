#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

class AAX_CPacketRecord;

/** Fills a packet for a parameter when the dispatcher sends it.

    Threads: called under the dispatcher's lock; must not wait for another
    thread that needs that lock.
*/
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;

    /** A new copy; the caller owns it. */
    virtual AAX_IPacketHandler* Clone() const = 0;
    /** @returns 0 with at least one payload byte written, or an error: the
                 packet is then not sent. */
    virtual AAX_Result Call (const char* parameterId, AAX_CPacketRecord& packet) const = 0;
};

#pragma once

#include "ZuAaxHostObject.h"

#include <deque>
#include <mutex>
#include <utility>

/** The host's automation. Like a host, it answers a set-value request
    later, not from inside the request: each PostSetValueRequest queues an
    UpdateParameterNormalized that the test hands to the effect parameters
    with drainInto.

    Threads: any; the queue is locked, and drainInto calls the effect
    parameters with the lock released.
*/
class ZuAaxHostAutomation : public ZuAaxHostObject<AAX_IACFAutomationDelegate>
{
public:
    ZuAaxHostAutomation (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::automationV1 })
    {
    }

    AAX_Result RegisterParameter (const char* id) override { return call (1, 1, id); }
    AAX_Result UnregisterParameter (const char* id) override { return call (1, 2, id); }
    AAX_Result PostSetValueRequest (const char* id, double value) override;
    AAX_Result PostCurrentValue (const char* id, double value) override { return call (1, 4, id, value); }
    AAX_Result PostTouchRequest (const char* id) override { return call (1, 5, id); }
    AAX_Result PostReleaseRequest (const char* id) override { return call (1, 6, id); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }

    /** Confirms every queued request, oldest first. @returns how many. */
    int drainInto (AAX_IACFEffectParameters& effectParameters);
    /** Requests waiting to be confirmed. */
    size_t pendingRequests() const;

private:
    mutable std::mutex m_queueLock;
    std::deque<std::pair<std::string, double>> m_requests;
};

/*
 * PostSetValueRequest both queues the request and logs it like the other calls. drainInto pops one
 * request at a time under the lock and confirms it outside the lock. Requests the effect posts
 * while being confirmed are therefore neither blocked nor lost: the same loop drains them.
 */
#include "ZuAaxHostAutomation.h"

AAX_Result ZuAaxHostAutomation::PostSetValueRequest (const char* id, double value)
{
    {
        const std::lock_guard<std::mutex> lock (m_queueLock);
        // A null id is queued as an empty string.
        m_requests.emplace_back (id != nullptr ? id : "", value);
    }
    return call (1, 3, id, value);
}

int ZuAaxHostAutomation::drainInto (AAX_IACFEffectParameters& effectParameters)
{
    int confirmed = 0;
    for (;;)
    {
        std::pair<std::string, double> request;
        {
            const std::lock_guard<std::mutex> lock (m_queueLock);
            if (m_requests.empty())
                return confirmed;
            request = std::move (m_requests.front());
            m_requests.pop_front();
        }
        effectParameters.UpdateParameterNormalized (request.first.c_str(), request.second, 0);
        ++confirmed;
    }
}

size_t ZuAaxHostAutomation::pendingRequests() const
{
    const std::lock_guard<std::mutex> lock (m_queueLock);
    return m_requests.size();
}

#pragma once

#include "ZuThreadWait.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace zu::test
{

/** Runs the message loop until the condition holds (for work posted to the
    message thread); false when the time limit passes first.

    Threads: the message thread. */
template <typename Condition>
bool pumpMessagesUntil (Condition condition, int timeoutMs = defaultWaitMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

/** Runs the message loop until every message posted before the call has been
    delivered (the queue is first in, first out): what a test needs after
    work that posts (callAsync, a juce::Message) and before it checks the
    effect, or checks that there was none. Messages those deliveries post in
    turn may still wait. False when the time limit passes first.

    Threads: the message thread. */
inline bool pumpPostedMessages (int timeoutMs = defaultWaitMs)
{
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return pumpMessagesUntil ([&delivered] { return delivered->load(); }, timeoutMs);
}

} // namespace zu::test

#pragma once

#include <juce_events/juce_events.h>

namespace zu::test
{

/** Polls until the condition holds (for work another thread finishes);
    false when the time limit passes first. Never a fixed sleep. */
template <typename Condition>
bool waitUntil (Condition condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}

/** Runs the message loop until the condition holds (for work posted to the
    message thread); false when the time limit passes first. */
template <typename Condition>
bool pumpMessagesUntil (Condition condition, int timeoutMs = 5000)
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

} // namespace zu::test

#pragma once

#include "CACFUnknown.h"

#include <juce_events/juce_events.h>

/** The message-pump interface of a library object, as a part of it: its
    reference counting and queries go to the owner's outer unknown, and a
    dispatch runs JUCE's pending messages when called on JUCE's message
    thread (elsewhere it does nothing).

    Threads: the host's user-interface thread.
*/
class ZuAaxMessagePumpPart : public ZuAaxMessagePump
{
public:
    explicit ZuAaxMessagePumpPart (CACFUnknown& owner) noexcept : m_owner (owner) {}
    virtual ~ZuAaxMessagePumpPart() = default;

    AAX_Result QueryInterface (const zu::aax::Uid& iid, void** result) override { return m_owner.GetOuterUnknown()->QueryInterface (iid, result); }
    uint32_t AddRef() override { return m_owner.GetOuterUnknown()->AddRef(); }
    uint32_t Release() override { return m_owner.GetOuterUnknown()->Release(); }

    void DispatchPendingMessages() override
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager != nullptr && messageManager->isThisTheMessageThread())
            messageManager->runDispatchLoopUntil (1);
    }

    /** Hands this part out with one reference when iid asks for it. */
    bool answer (const zu::aax::Uid& iid, void** result)
    {
        if (iid != zu::aax::uid::zuMessagePump || result == nullptr)
            return false;
        ZuAaxMessagePump* pump = this;
        *result = pump;
        AddRef();
        return true;
    }

private:
    CACFUnknown& m_owner;
};

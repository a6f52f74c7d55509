#pragma once

#include <juce_core/juce_core.h>
#include <vorncom/VornCom.h>

/** The framework's side of the hub link for a processor that lists and links to
    other instances (the second plug-in derives from it): the hub lock and the
    connection list. Also home of the link-information routines that every
    product calls from its state hooks, with any vorncom::IVorn.

    Threads: refreshConnectionList and the link-information routines run on the
    message thread. Everything that reads the connection list, or calls into the
    hub on the instance's behalf (pulling audio on the audio thread, linking on the
    message thread), holds the hub lock; refreshing swaps in the new list under it,
    so the lock is never held while the hub is asked or memory is allocated.
*/
class ZuJuceVornUser : public virtual vorncom::IVorn
{
public:
    ZuJuceVornUser() = default;
    ~ZuJuceVornUser() override = default;

    int32_t getInterfaceVersion() override { return 2; }
    void onLinkRequest (int32_t, int32_t) override {}

    /** Rebuilds the connection list for instances of this magic (nothing without a hub). */
    virtual void refreshConnectionList (int32_t magic);

    //==============================================================================
    /** The lock around the connection list and this instance's calls into the hub. */
    juce::CriticalSection& getHubLock() noexcept { return m_hubLock; }

    /** Entry 0 is always "Not Connected" with id -1; read them under the hub lock. */
    const juce::StringArray& getConnectionNames() const noexcept { return m_connectionNames; }
    const juce::Array<int>& getConnectionIds() const noexcept { return m_connectionIds; }

    //==============================================================================
    /** Fills names and ids with "Not Connected" / -1, then every live connection of
        this magic that the instance's hub reports, in the hub's order.
        @returns false (lists untouched) when the instance or its hub is null. */
    static bool getConnectionList (vorncom::IVorn* instance, juce::StringArray& names, juce::Array<int>& ids, int32_t magic);

    /** Writes the instance's link into the element: "VORNNAME", "UNIQUEID",
        "NUMOFCONNECTIONS", "NUMOFLINKEDCONNECTIONS", then "LINKEDID0", "LINKEDID1"...
        Nothing without an element, an instance or a hub. */
    static void writeLinkInfo (juce::XmlElement* target, vorncom::IVorn* instance);

    /** Reads what writeLinkInfo wrote and, when it names an id and the instance has a
        hub, asks the hub to restore the link. Counts are limited to maxConnectionIds. */
    static void readLinkInfo (const juce::XmlElement* source, vorncom::IVorn* instance);

    /** Text of the list entry that stands for no link. */
    static constexpr const char* notConnectedName = "Not Connected";

protected:
    juce::CriticalSection m_hubLock;
    juce::StringArray m_connectionNames;
    juce::Array<int> m_connectionIds;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceVornUser)
};

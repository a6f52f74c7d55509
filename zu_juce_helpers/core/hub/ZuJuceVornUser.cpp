/*
 * Reads the hub's list of connections, and saves or restores an instance's link as XML attributes.
 * refreshConnectionList gets a fresh list through getConnectionList into local arrays and swaps it
 * into the members under the hub lock. writeLinkInfo and readLinkInfo are static, take any IVorn
 * and go through its hub. Counts from the hub or from a saved element pass through limitedCount
 * before they bound a loop.
 */
#include "core/hub/ZuJuceVornUser.h"

#include "core/text/ZuUtf8.h"

#include <vector>

namespace
{
// Counts from the hub and from a saved state are untrusted.
int limitedCount (int count)
{
    // Example: a count of -1 becomes 0, and one above maxConnectionIds becomes maxConnectionIds,
    // so no loop reads past a buffer of that size.
    return juce::jlimit (0, (int) vorncom::maxConnectionIds, count);
}

const juce::Identifier vornNameAttribute ("VORNNAME");
const juce::Identifier uniqueIdAttribute ("UNIQUEID");
const juce::Identifier numConnectionsAttribute ("NUMOFCONNECTIONS");
const juce::Identifier numLinkedAttribute ("NUMOFLINKEDCONNECTIONS");

juce::String linkedIdAttribute (int index)
{
    return "LINKEDID" + juce::String (index);
}
} // namespace

//==============================================================================
void ZuJuceVornUser::refreshConnectionList (int32_t magic)
{
    if (getHub() == nullptr)
        return;

    // Built outside the lock, swapped in under it: the audio thread, which takes the
    // same lock to pull, never waits for the hub or for an allocation.
    juce::StringArray names;
    juce::Array<int> ids;
    // On failure the members keep the list they had.
    if (! getConnectionList (this, names, ids, magic))
        return;

    {
        const juce::ScopedLock sl (m_hubLock);
        // After the swap the locals hold the old lists; these are freed when the function returns,
        // after the lock has been released.
        m_connectionNames.swapWith (names);
        m_connectionIds.swapWith (ids);
    }
}

bool ZuJuceVornUser::getConnectionList (vorncom::IVorn* instance, juce::StringArray& names, juce::Array<int>& ids, int32_t magic)
{
    auto* hub = instance != nullptr ? instance->getHub() : nullptr;
    if (hub == nullptr)
        return false;

    // Sized to maxConnectionIds, the most that limitedCount lets the loop below read.
    std::vector<int32_t> connectionIds ((size_t) vorncom::maxConnectionIds);
    const int count = limitedCount (hub->getConnectionIds (connectionIds.data()));

    names.clear();
    ids.clear();
    names.add (notConnectedName);
    ids.add (vorncom::invalidId);

    for (int i = 0; i < count; ++i)
    {
        vorncom::VornConnectionInfo info;
        if (hub->getConnectionInfo (&info, connectionIds[(size_t) i]) == nullptr)
            continue;

        // Entries of another magic, or marked invalid, are skipped, so an entry's index here need
        // not match its index in the hub's list; ids is filled alongside names to keep the two in
        // step.
        if (info.valid != 0 && info.magic == magic)
        {
            // Written by another library: never trusted to be well-formed.
            names.add (zu::stringFromUntrustedUtf8 (info.name, vorncom::maxNameLength));
            ids.add (connectionIds[(size_t) i]);
        }
    }

    return true;
}

//==============================================================================
void ZuJuceVornUser::writeLinkInfo (juce::XmlElement* target, vorncom::IVorn* instance)
{
    auto* hub = instance != nullptr ? instance->getHub() : nullptr;
    if (target == nullptr || hub == nullptr)
        return;

    const int32_t ownId = instance->getUniqueId();

    vorncom::VornConnectionInfo own;
    juce::String ownName;
    if (hub->getConnectionInfo (&own, ownId) != nullptr && own.valid != 0)
    {
        ownName = zu::stringFromUntrustedUtf8 (own.name, vorncom::maxNameLength);
    }

    std::vector<int32_t> ids ((size_t) vorncom::maxConnectionIds);
    const int numConnections = limitedCount (hub->getConnectionIds (ids.data()));
    // The linked ids overwrite the connection ids in the same buffer: only the connection count is
    // kept, and the LINKEDID attributes come from the linked ids.
    const int numLinked = limitedCount (hub->getLinkedIds (ids.data(), ownId));

    target->setAttribute (vornNameAttribute, ownName);
    target->setAttribute (uniqueIdAttribute, (int) ownId);
    target->setAttribute (numConnectionsAttribute, numConnections);
    target->setAttribute (numLinkedAttribute, numLinked);

    for (int i = 0; i < numLinked; ++i)
        target->setAttribute (linkedIdAttribute (i), (int) ids[(size_t) i]);
}

void ZuJuceVornUser::readLinkInfo (const juce::XmlElement* source, vorncom::IVorn* instance)
{
    if (source == nullptr || instance == nullptr)
        return;

    // A missing UNIQUEID reads as invalidId, which ends the call below without touching the hub.
    const int savedId = source->getIntAttribute (uniqueIdAttribute, vorncom::invalidId);
    const int numConnections = source->getIntAttribute (numConnectionsAttribute, 0);
    const auto name = source->getStringAttribute (vornNameAttribute);
    const int numLinked = limitedCount (source->getIntAttribute (numLinkedAttribute, 0));

    std::vector<int32_t> linkedIds;
    linkedIds.reserve ((size_t) numLinked);
    // A missing LINKEDID entry reads as 0.
    for (int i = 0; i < numLinked; ++i)
        linkedIds.push_back (source->getIntAttribute (linkedIdAttribute (i), 0));

    auto* hub = instance->getHub();
    if (savedId == vorncom::invalidId || hub == nullptr)
        return;

    hub->restoreLink (instance, savedId, name.toRawUTF8(), numConnections, numLinked, linkedIds.data());
}

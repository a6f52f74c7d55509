#include "ZuXEventDelivery.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>

namespace zu::host
{
namespace
{
/** Whether fd is a connection to an X server (a local socket named for X). */
bool isXConnection (int fd)
{
    sockaddr_un address {};
    socklen_t length = sizeof (address);
    if (getpeername (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0 || address.sun_family != AF_UNIX)
        return false;

    // An abstract name starts with a zero byte: search the whole path.
    const auto* path = address.sun_path;
    const auto pathLength = juce::jmin ((size_t) length - offsetof (sockaddr_un, sun_path), sizeof (address.sun_path));
    static constexpr char xName[] = "X11-unix";
    for (size_t i = 0; i + sizeof (xName) - 1 <= pathLength; ++i)
        if (std::memcmp (path + i, xName, sizeof (xName) - 1) == 0)
            return true;
    return false;
}

bool hasUnreadData (int fd)
{
    pollfd p { fd, POLLIN, 0 };
    return ::poll (&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

} // namespace

void runMessageLoopUntilXEventsHandled (int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || ! mm->isThisTheMessageThread())
        return;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (int quietRounds = 0; quietRounds < 2 && juce::Time::getMillisecondCounter() < end;)
    {
        mm->runDispatchLoopUntil (1);

        bool unread = false;
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        {
            if (! isXConnection (fd))
                continue;

            if (hasUnreadData (fd))
                unread = true;
            else
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
        }
        quietRounds = unread ? 0 : quietRounds + 1;
    }
}
} // namespace zu::host

#pragma once

/** Mix-in shared by every channel-aware framework class; it carries no data
    and no virtual operations, only the common type.

    Threads: no state, so none of its own; the class that carries it says. */
class ZuJuceChannelUser
{
protected:
    ZuJuceChannelUser() = default;
    ~ZuJuceChannelUser() = default;
};

#pragma once

/** Mix-in shared by every channel-aware framework class; it carries no data
    and no virtual operations, only the common type. */
class ZuJuceChannelUser
{
protected:
    ZuJuceChannelUser() = default;
    ~ZuJuceChannelUser() = default;
};

#pragma once

/** Mix-in shared by every framework class that works with colour parameters;
    it carries no data and no virtual operations, only the common type.

    Threads: none (no state). */
class ZuJuceColourParamUser
{
protected:
    ZuJuceColourParamUser() = default;
    ~ZuJuceColourParamUser() = default;
};

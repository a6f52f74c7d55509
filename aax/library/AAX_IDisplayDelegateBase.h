#pragma once

/** What every display delegate has in common, so that a parameter interface
    that knows no value type can still take one.

    Threads: a plain value.
*/
class AAX_IDisplayDelegateBase
{
public:
    virtual ~AAX_IDisplayDelegateBase() = default;
};

#pragma once

/** What every taper has in common, so that a parameter interface that knows
    no value type can still take one.

    Threads: a plain value.
*/
class AAX_ITaperDelegateBase
{
public:
    virtual ~AAX_ITaperDelegateBase() = default;
};

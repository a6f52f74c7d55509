#pragma once

#include <cstdlib>
#include <string>

namespace zu::test
{

/** Sets an environment variable for one scope (null: unset), then puts the
    previous value back.

    Threads: the test's thread, with no other thread reading the environment. */
struct ScopedEnv
{
    ScopedEnv (const char* n, const char* value) : name (n)
    {
        if (const char* old = std::getenv (n))
            previous = old, hadPrevious = true;
        if (value != nullptr)
            ::setenv (n, value, 1);
        else
            ::unsetenv (n);
    }
    ~ScopedEnv()
    {
        if (hadPrevious)
            ::setenv (name, previous.c_str(), 1);
        else
            ::unsetenv (name);
    }
    ScopedEnv (const ScopedEnv&) = delete;
    ScopedEnv& operator= (const ScopedEnv&) = delete;

    const char* name;
    std::string previous;
    bool hadPrevious = false;
};

} // namespace zu::test

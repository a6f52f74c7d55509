#pragma once

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

/** What the stand-in host saw: every operation called on any of its
    objects, in order, as (object, version, operation, arguments). The
    version is the interface version that defines the operation and the
    operation counts from 1 after the three IACFUnknown ones, as the host's
    interfaces number them. Arguments are texts (see ZuAaxHostText.h), so a
    test states what it expects in a line.

    Threads: any; record() and every reader take one lock.
*/
class ZuAaxHostLog
{
public:
    struct Call
    {
        std::string object;
        int version = 0;
        int op = 0;
        std::vector<std::string> args;

        bool operator== (const Call& other) const;
        bool operator!= (const Call& other) const { return ! (*this == other); }
    };

    void record (Call call);

    /** A copy of everything recorded so far. */
    std::vector<Call> calls() const;
    /** Only the calls made on one object. */
    std::vector<Call> callsTo (const std::string& object) const;
    /** The last call, or an empty one. */
    Call last() const;
    size_t size() const;
    void clear();

private:
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
};

/** Prints a call as GoogleTest shows it: object v1 op 10 (3, 01 00 00 00, 4). */
void PrintTo (const ZuAaxHostLog::Call& call, std::ostream* stream);

/*
 * Implements the log: each method takes the one lock, and the readers return copies, so a test can
 * inspect them while other threads keep recording.
 */
#include "ZuAaxHostLog.h"

#include <ostream>

bool ZuAaxHostLog::Call::operator== (const Call& other) const
{
    // All four fields must match, including every argument text in order.
    return object == other.object && version == other.version && op == other.op && args == other.args;
}

void ZuAaxHostLog::record (Call call)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    m_calls.push_back (std::move (call));
}

std::vector<ZuAaxHostLog::Call> ZuAaxHostLog::calls() const
{
    const std::lock_guard<std::mutex> lock (m_lock);
    return m_calls;
}

std::vector<ZuAaxHostLog::Call> ZuAaxHostLog::callsTo (const std::string& object) const
{
    const std::lock_guard<std::mutex> lock (m_lock);
    std::vector<Call> found;
    for (const auto& call : m_calls)
        if (call.object == object)
            found.push_back (call);
    return found;
}

ZuAaxHostLog::Call ZuAaxHostLog::last() const
{
    const std::lock_guard<std::mutex> lock (m_lock);
    // A default Call (empty name, version 0, op 0, no arguments) when nothing was recorded.
    return m_calls.empty() ? Call() : m_calls.back();
}

size_t ZuAaxHostLog::size() const
{
    const std::lock_guard<std::mutex> lock (m_lock);
    return m_calls.size();
}

void ZuAaxHostLog::clear()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    m_calls.clear();
}

void PrintTo (const ZuAaxHostLog::Call& call, std::ostream* stream)
{
    *stream << call.object << " v" << call.version << " op " << call.op << " (";
    // Example: arguments 3 and 4 print as (3, 4), with no separator before the first.
    for (size_t i = 0; i < call.args.size(); ++i)
        *stream << (i > 0 ? ", " : "") << call.args[i];
    *stream << ")";
}

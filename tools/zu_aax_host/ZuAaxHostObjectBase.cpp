/*
 * Holds the bookkeeping shared by every host object: a process-wide live count raised in each
 * constructor and lowered in each destructor, and a locked map from interface address to name.
 * Each object also keeps a result table, consulted after each logged call, and an atomic reference
 * count.
 */
#include "ZuAaxHostObjectBase.h"

namespace
{
std::atomic<int32_t> liveObjects { 0 };

std::mutex& registryLock()
{
    // Function-local statics are built on first use, so objects made during static initialisation
    // still find them.
    static std::mutex lock;
    return lock;
}

std::map<const void*, std::string>& registry()
{
    static std::map<const void*, std::string> names;
    return names;
}
} // namespace

ZuAaxHostObjectBase::ZuAaxHostObjectBase (ZuAaxHostLog& log, std::string name, std::set<int> versions, bool deleteAtZero)
    : m_log (log),
      m_name (std::move (name)),
      m_versions (std::move (versions)),
      m_deleteAtZero (deleteAtZero)
{
    liveObjects.fetch_add (1);
}

ZuAaxHostObjectBase::~ZuAaxHostObjectBase() { liveObjects.fetch_sub (1); }

void ZuAaxHostObjectBase::setResult (int op, AAX_Result result)
{
    const std::lock_guard<std::mutex> lock (m_resultsLock);
    m_results[op] = result;
}

AAX_Result ZuAaxHostObjectBase::record (int version, int op, std::vector<std::string> args)
{
    // The log's lock is released before the results lock is taken, so the two are never held
    // together.
    m_log.record ({ m_name, version, op, std::move (args) });

    const std::lock_guard<std::mutex> lock (m_resultsLock);
    const auto found = m_results.find (op);
    // Ops never given a result answer success.
    return found != m_results.end() ? found->second : AAX_SUCCESS;
}

// fetch_add returns the old count, so a count of 1 becomes 2 and 2 is returned.
uint32_t ZuAaxHostObjectBase::addReference() noexcept { return (uint32_t) (m_refCount.fetch_add (1) + 1); }

uint32_t ZuAaxHostObjectBase::releaseReference() noexcept { return (uint32_t) (m_refCount.fetch_sub (1) - 1); }

int32_t ZuAaxHostObjectBase::liveCount() noexcept { return liveObjects.load(); }

std::string ZuAaxHostObjectBase::nameOf (const void* object)
{
    const std::lock_guard<std::mutex> lock (registryLock());
    const auto found = registry().find (object);
    return found != registry().end() ? found->second : std::string();
}

void ZuAaxHostObjectBase::registerAddress (const void* address)
{
    const std::lock_guard<std::mutex> lock (registryLock());
    registry()[address] = m_name;
}

void ZuAaxHostObjectBase::unregisterAddress (const void* address)
{
    const std::lock_guard<std::mutex> lock (registryLock());
    registry().erase (address);
}

#pragma once

#include "ZuAaxHostLog.h"

#include "zu_aax/ZuAaxInterfaces.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

/** What every stand-in host object has: a name for the log, the interface
    versions it offers (any subset), a reference count, the result each
    operation answers (0 unless a test sets another), and the record of
    every operation called on it.

    The process-wide count of live stand-in objects lets a test check that
    the library gave every reference back: a leaked reference keeps its
    object alive.

    Threads: any; the count is atomic, the results and the name registry
    are locked.
*/
class ZuAaxHostObjectBase
{
public:
    virtual ~ZuAaxHostObjectBase();

    ZuAaxHostObjectBase (const ZuAaxHostObjectBase&) = delete;
    ZuAaxHostObjectBase& operator= (const ZuAaxHostObjectBase&) = delete;

    const std::string& name() const noexcept { return m_name; }
    int32_t refCount() const noexcept { return m_refCount.load(); }
    bool offers (int version) const { return m_versions.count (version) != 0; }

    /** What operation op answers from now on (0 until set). */
    void setResult (int op, AAX_Result result);

    //==============================================================================
    /** Stand-in objects alive in this process. */
    static int32_t liveCount() noexcept;
    /** The name of the stand-in object at this interface address, or "". */
    static std::string nameOf (const void* object);

protected:
    /** @param deleteAtZero false for objects whose lifetime the host owns
                            whatever their count. */
    ZuAaxHostObjectBase (ZuAaxHostLog& log, std::string name, std::set<int> versions, bool deleteAtZero);

    /** Records the call; @returns what op answers. */
    AAX_Result record (int version, int op, std::vector<std::string> args);

    ZuAaxHostLog& log() const noexcept { return m_log; }

    uint32_t addReference() noexcept;
    /** @returns the new count; the caller deletes the object at 0 when it should. */
    uint32_t releaseReference() noexcept;
    bool deletesAtZero() const noexcept { return m_deleteAtZero; }

    /** Puts the object's interface address under its name (see nameOf). */
    void registerAddress (const void* address);
    void unregisterAddress (const void* address);

private:
    ZuAaxHostLog& m_log;
    std::string m_name;
    std::set<int> m_versions;
    bool m_deleteAtZero;
    std::atomic<int32_t> m_refCount { 1 };

    mutable std::mutex m_resultsLock;
    std::map<int, AAX_Result> m_results;
};

#pragma once

#include <atomic>
#include <mutex>
#include <thread>

/** A mutex that the thread holding it may take again without waiting; only
    the outermost ScopedLock releases it.

    Threads: any; a lock is released on the thread that took it.
*/
class AAX_CRecursiveMutex
{
public:
    AAX_CRecursiveMutex() = default;

    AAX_CRecursiveMutex (const AAX_CRecursiveMutex&) = delete;
    AAX_CRecursiveMutex& operator= (const AAX_CRecursiveMutex&) = delete;

    /** Holds the mutex for its scope, unless this thread already held it. */
    class ScopedLock
    {
    public:
        /** @param mutex may be null: the lock then holds nothing. */
        explicit ScopedLock (AAX_CRecursiveMutex* mutex);
        ~ScopedLock();

        ScopedLock (const ScopedLock&) = delete;
        ScopedLock& operator= (const ScopedLock&) = delete;

    private:
        AAX_CRecursiveMutex* m_held;
    };

    /** Whether the calling thread holds the mutex. */
    bool IsHeldByCurrentThread() const noexcept { return m_owner.load() == std::this_thread::get_id(); }
    /** Whether any thread holds it (a moment's answer). */
    bool IsLocked() const noexcept { return m_owner.load() != std::thread::id(); }

private:
    /** @returns false on re-entry (nothing to release later). */
    bool lock();
    void unlock();

    // Read without the mutex before waiting: it can only equal the calling
    // thread when that thread stored it.
    std::atomic<std::thread::id> m_owner {};
    std::mutex m_mutex;
};

/*
 * Implements the re-entrant lock: lock refuses re-entry and reports it, so only the ScopedLock
 * that really took the mutex releases it.
 */
#include "AAX_CRecursiveMutex.h"

// m_held stays null for a null mutex and for re-entry, so the destructor then releases nothing.
AAX_CRecursiveMutex::ScopedLock::ScopedLock (AAX_CRecursiveMutex* mutex)
    : m_held (mutex != nullptr && mutex->lock() ? mutex : nullptr)
{
}

AAX_CRecursiveMutex::ScopedLock::~ScopedLock()
{
    if (m_held != nullptr)
        m_held->unlock();
}

bool AAX_CRecursiveMutex::lock()
{
    if (IsHeldByCurrentThread())
        return false;

    m_mutex.lock();
    m_owner.store (std::this_thread::get_id());
    return true;
}

void AAX_CRecursiveMutex::unlock()
{
    if (! IsHeldByCurrentThread())
        return;

    // The owner is cleared before unlocking; cleared afterwards, it could wipe the ID a new owner
    // has just stored.
    m_owner.store (std::thread::id());
    m_mutex.unlock();
}

/*
 * Implements reference counting and the base interface query for library objects; each object's
 * PrivateUnknown forwards to its owner's non-delegating methods. A process-wide counter rises in
 * every constructor and falls in every destructor.
 */
#include "CACFUnknown.h"

namespace
{
std::atomic<int32_t> liveObjectCount { 0 };
} // namespace

AAX_Result CACFUnknown::PrivateUnknown::QueryInterface (const zu::aax::Uid& iid, void** result)
{
    return m_owner->NonDelegatingQueryInterface (iid, result);
}

uint32_t CACFUnknown::PrivateUnknown::AddRef() { return m_owner->NonDelegatingAddRef(); }

uint32_t CACFUnknown::PrivateUnknown::Release() { return m_owner->NonDelegatingRelease(); }

//==============================================================================
CACFUnknown::CACFUnknown()
    : m_outerUnknown (&m_privateUnknown),
      m_privateUnknown (*this)
{
    liveObjectCount.fetch_add (1);
}

CACFUnknown::~CACFUnknown() { liveObjectCount.fetch_sub (1); }

AAX_Result CACFUnknown::ConstructHook() { return AAX_SUCCESS; }

void CACFUnknown::FinalReleaseHook() {}

void CACFUnknown::DestroySelf() { delete this; }

AAX_Result CACFUnknown::NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result)
{
    // A null result pointer is a broken caller: refuse rather than write through it.
    if (result == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *result = nullptr;
    // Anything but the base unknown is refused, with the result already set to null.
    if (iid != zu::aax::uid::unknown)
        return AAX_ERROR_NO_INTERFACE;

    *result = static_cast<IACFUnknown*> (&m_privateUnknown);
    // The answer carries one reference, taken through the private unknown and so counted on this
    // object.
    m_privateUnknown.AddRef();
    return AAX_SUCCESS;
}

uint32_t CACFUnknown::NonDelegatingAddRef() { return (uint32_t) (m_refCount.fetch_add (1) + 1); }

uint32_t CACFUnknown::NonDelegatingRelease()
{
    // fetch_sub returns the old value, so subtracting one gives the new count: from 1 it yields 0
    // and the object is destroyed.
    const int32_t count = m_refCount.fetch_sub (1) - 1;
    if (count == 0)
    {
        // The hook runs while the object is still whole, before deletion.
        FinalReleaseHook();
        DestroySelf();
    }
    // The local copy is returned because the object may already be deleted.
    return (uint32_t) count;
}

int32_t CACFUnknown::GetLiveObjectCount() noexcept { return liveObjectCount.load(); }

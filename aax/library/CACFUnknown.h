#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <atomic>

/** Reference counting and interface queries for every object the library
    hands to the host, written once.

    Each host-facing object puts its primary interface first and this part
    after it (see ZuAaxObject). The host's QueryInterface, AddRef and Release
    reach the non-delegating operations here through the outer unknown, which
    is always this object's own PrivateUnknown: nothing is aggregated.

    A new object has count 0; the host takes the first reference. The
    Release that brings the count to 0 deletes the object. A process-wide
    count of live objects tells the host whether the library may be unloaded.

    Threads: AddRef and Release from any thread at once (atomic counts);
    queries from any thread.
*/
class CACFUnknown
{
public:
    /** The inner unknown: its three operations are the owner's
        non-delegating ones. */
    class PrivateUnknown : public IACFUnknown
    {
    public:
        explicit PrivateUnknown (CACFUnknown& owner) noexcept : m_owner (&owner) {}
        virtual ~PrivateUnknown() = default;

        AAX_Result QueryInterface (const zu::aax::Uid& iid, void** result) override;
        uint32_t AddRef() override;
        uint32_t Release() override;

    private:
        CACFUnknown* m_owner;
    };

    CACFUnknown();
    virtual ~CACFUnknown();

    CACFUnknown (const CACFUnknown&) = delete;
    CACFUnknown& operator= (const CACFUnknown&) = delete;

    //==============================================================================
    /** Nothing calls it; kept for derived objects. @returns 0. */
    virtual AAX_Result ConstructHook();
    /** Runs when the count reaches 0, before the object is deleted. */
    virtual void FinalReleaseHook();
    virtual void DestroySelf();

    /** IACFUnknown is answered here with the private unknown; derived
        objects answer their own interfaces first and fall back on this.
        @returns 0 with one reference handed out, or AAX_ERROR_NO_INTERFACE
                 with null written. */
    virtual AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result);
    virtual uint32_t NonDelegatingAddRef();
    virtual uint32_t NonDelegatingRelease();

    //==============================================================================
    /** The unknown that the object's own interface operations forward to. */
    IACFUnknown* GetOuterUnknown() const noexcept { return m_outerUnknown; }
    /** The object's current reference count. */
    int32_t GetRefCount() const noexcept { return m_refCount.load(); }

    /** Library objects alive in this process (what ACFCanUnloadNow answers). */
    static int32_t GetLiveObjectCount() noexcept;

private:
    std::atomic<int32_t> m_refCount { 0 };
    IACFUnknown* m_outerUnknown;
    PrivateUnknown m_privateUnknown;
};

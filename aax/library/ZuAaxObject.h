#pragma once

#include "CACFUnknown.h"

#include <initializer_list>

/** A library object that the host holds through Interface: the interface
    part first in the object, the CACFUnknown part after it, and the
    interface's own QueryInterface, AddRef and Release forwarded to the outer
    unknown, so that every way in counts on the one reference count.

    Derived classes answer their interface identifiers with
    QueryPrimaryInterface from their NonDelegatingQueryInterface.

    Threads: as CACFUnknown.
*/
template <class Interface>
class ZuAaxObject : public Interface,
                    public CACFUnknown
{
public:
    AAX_Result QueryInterface (const zu::aax::Uid& iid, void** result) override { return GetOuterUnknown()->QueryInterface (iid, result); }
    uint32_t AddRef() override { return GetOuterUnknown()->AddRef(); }
    uint32_t Release() override { return GetOuterUnknown()->Release(); }

protected:
    ZuAaxObject() = default;
    ~ZuAaxObject() override = default;

    /** Hands out the primary interface, with one reference, when iid is one
        of ids; otherwise the base answer. */
    AAX_Result QueryPrimaryInterface (const zu::aax::Uid& iid, void** result, std::initializer_list<zu::aax::Uid> ids)
    {
        if (result != nullptr)
        {
            for (const auto& id : ids)
            {
                if (iid == id)
                {
                    Interface* primary = this;
                    *result = primary;
                    primary->AddRef();
                    return AAX_SUCCESS;
                }
            }
        }
        return CACFUnknown::NonDelegatingQueryInterface (iid, result);
    }
};

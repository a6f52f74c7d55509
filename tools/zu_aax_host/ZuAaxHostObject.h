#pragma once

#include "ZuAaxHostObjectBase.h"
#include "ZuAaxHostText.h"

#include <initializer_list>

/** A stand-in host object that implements Interface (the newest version of
    a host interface; the older ones are its bases) and answers queries for
    the versions it was made with. Starts with one reference, its maker's.

    Threads: any; see ZuAaxHostObjectBase.
*/
template <class Interface>
class ZuAaxHostObject : public Interface,
                        public ZuAaxHostObjectBase
{
public:
    AAX_Result QueryInterface (const zu::aax::Uid& iid, void** result) override
    {
        if (result == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *result = nullptr;

        bool answers = iid == zu::aax::uid::unknown;
        for (size_t i = 0; i < m_versionIds.size() && ! answers; ++i)
            answers = iid == m_versionIds[i] && offers ((int) i + 1);

        if (answers)
        {
            Interface* self = this;
            *result = self;
            AddRef();
            return AAX_SUCCESS;
        }
        return queryOther (iid, result);
    }

    uint32_t AddRef() override { return addReference(); }

    uint32_t Release() override
    {
        const uint32_t count = releaseReference();
        if (count == 0 && deletesAtZero())
            delete this;
        return count;
    }

    /** This object as the host hands it out. */
    IACFUnknown* unknown() noexcept { return static_cast<Interface*> (this); }

protected:
    /** @param versionIds the identifier of each version, version 1 first. */
    ZuAaxHostObject (ZuAaxHostLog& log, std::string name, std::set<int> versions, std::initializer_list<zu::aax::Uid> versionIds, bool deleteAtZero = true)
        : ZuAaxHostObjectBase (log, std::move (name), std::move (versions), deleteAtZero),
          m_versionIds (versionIds)
    {
        registerAddress (unknown());
    }

    ~ZuAaxHostObject() override { unregisterAddress (unknown()); }

    /** Interfaces the object hands out besides its own versions (none here). */
    virtual AAX_Result queryOther (const zu::aax::Uid&, void**) { return AAX_ERROR_NO_INTERFACE; }

    /** Records a call with its arguments as texts; @returns what op answers. */
    template <typename... Args>
    AAX_Result call (int version, int op, const Args&... args)
    {
        return record (version, op, { zu::aax_host::text (args)... });
    }

    /** A query: writes value where out points (when it points anywhere) and records the call. */
    template <typename Out>
    AAX_Result answer (int version, int op, Out* out, Out value)
    {
        if (out != nullptr)
            *out = value;
        return call (version, op, out);
    }

private:
    std::vector<zu::aax::Uid> m_versionIds;
};

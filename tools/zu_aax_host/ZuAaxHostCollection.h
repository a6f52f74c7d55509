#pragma once

#include "ZuAaxHostDefinition.h"
#include "ZuAaxHostPtr.h"

/** The host's collection for one registration: every call is recorded
    (descriptors and maps by name). It answers for the plug-in definition
    that registration hands back to the host ("<collection>.definition").

    Threads: any.
*/
class ZuAaxHostCollection : public ZuAaxHostObject<AAX_IACFCollection>
{
public:
    ZuAaxHostCollection (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::collection }),
          m_definition (makeHostObject<ZuAaxHostDefinition> (log, this->name() + ".definition", zu::aax::uid::plugInDefinition))
    {
    }

    /** The plug-in definition (borrowed). */
    ZuAaxHostDefinition* definition() const noexcept { return m_definition.get(); }

    AAX_Result Op01 (zu::aax::Opaque a) override { return call (1, 1, a); }
    AAX_Result Op02 (zu::aax::Opaque a) override { return call (1, 2, a); }
    AAX_Result Op03 (zu::aax::Opaque a) override { return call (1, 3, a); }
    AAX_Result Op04 (zu::aax::Opaque a) override { return call (1, 4, a); }
    AAX_Result AddEffect (const char* effectId, IACFUnknown* effect) override { return call (1, 5, effectId, effect); }
    AAX_Result SetManufacturerName (const char* name) override { return call (1, 6, name); }
    AAX_Result AddPackageName (const char* name) override { return call (1, 7, name); }
    AAX_Result SetPackageVersion (uint32_t version) override { return call (1, 8, version); }
    AAX_Result SetProperties (IACFUnknown* properties) override { return call (1, 9, properties); }

protected:
    AAX_Result queryOther (const zu::aax::Uid& iid, void** result) override
    {
        if (iid != zu::aax::uid::plugInDefinition)
            return AAX_ERROR_NO_INTERFACE;
        return m_definition->QueryInterface (iid, result);
    }

private:
    ZuAaxHostPtr<ZuAaxHostDefinition> m_definition;
};

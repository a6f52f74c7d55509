#pragma once

#include "ZuAaxHostObject.h"

#include <map>

/** A host property map, in versions 1 to 3 as chosen, that keeps what it is
    given: numbers, and pointers with version 3. With a description host it
    also hands that out when asked (the host then describes newer channel
    formats).

    Threads: one at a time (registration).
*/
class ZuAaxHostPropertyMap : public ZuAaxHostObject<AAX_IACFPropertyMap_V3>
{
public:
    ZuAaxHostPropertyMap (ZuAaxHostLog& log, std::string name, std::set<int> versions, IACFUnknown* descriptionHost = nullptr);
    ~ZuAaxHostPropertyMap() override;

    bool GetProperty (int32_t property, int32_t* value) override;
    AAX_Result AddProperty (int32_t property, int32_t value) override;
    AAX_Result RemoveProperty (int32_t property) override;
    AAX_Result Op04 (zu::aax::Opaque a) override { return call (2, 4, a); }
    bool Op05 (zu::aax::Opaque a) override { return call (2, 5, a) == AAX_SUCCESS; }
    bool GetPointerProperty (int32_t property, const void** value) override;
    AAX_Result AddPointerProperty (int32_t property, const void* value) override;

    std::map<int32_t, int32_t> m_properties;
    std::map<int32_t, const void*> m_pointers;

protected:
    AAX_Result queryOther (const zu::aax::Uid& iid, void** result) override;

private:
    IACFUnknown* m_descriptionHost;
};

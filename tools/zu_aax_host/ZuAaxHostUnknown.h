#pragma once

#include "ZuAaxHostObject.h"

#include <vector>

/** The unknown the host hands the library (to Initialize, ACFStartup,
    registration): it answers every query with the first of its objects
    that knows the identifier. It keeps a reference to each object it holds.

    Threads: any query; hold() before the library sees it, drop() once it no longer looks.
*/
class ZuAaxHostUnknown : public ZuAaxHostObject<IACFUnknown>
{
public:
    ZuAaxHostUnknown (ZuAaxHostLog& log, std::string name);
    ~ZuAaxHostUnknown() override;

    /** Answers for object from now on (one reference kept; null is ignored). */
    void hold (IACFUnknown* object);
    /** Stops answering for object and gives its reference back (nothing when not held). */
    void drop (IACFUnknown* object);

protected:
    AAX_Result queryOther (const zu::aax::Uid& iid, void** result) override;

private:
    std::vector<IACFUnknown*> m_objects;
};

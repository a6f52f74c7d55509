#pragma once

#include "ZuAaxHostObject.h"

/** An object the host only hands over, identified by one interface
    identifier (the host's definition, the plug-in definition).

    Threads: any.
*/
class ZuAaxHostDefinition : public ZuAaxHostObject<IACFUnknown>
{
public:
    ZuAaxHostDefinition (ZuAaxHostLog& log, std::string name, const zu::aax::Uid& iid)
        : ZuAaxHostObject (log, std::move (name), { 1 }, { iid })
    {
    }
};

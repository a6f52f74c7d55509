#pragma once

#include "ZuAaxHostObject.h"

#include <functional>
#include <utility>
#include <vector>

/** The host's component factory: makes the components it was taught
    (offer) and hands out the interface asked for. Like a host it keeps a
    reference to everything it made until it goes itself, so a test can look
    a made object up by name (made) after the library has let go of it.

    A component it was not taught, or a result set for op 1, fails the
    creation with nothing handed out.

    Threads: any; the made list is locked.
*/
class ZuAaxHostComponentFactory : public ZuAaxHostObject<IACFComponentFactory>
{
public:
    /** Makes one object with its own first reference, which the factory keeps. */
    using Maker = std::function<IACFUnknown*()>;

    ZuAaxHostComponentFactory (ZuAaxHostLog& log, std::string name);
    ~ZuAaxHostComponentFactory() override;

    /** Makes component with maker from now on (replacing an earlier maker). */
    void offer (const zu::aax::Uid& component, Maker maker);

    AAX_Result CreateComponent (const zu::aax::Uid& component, IACFUnknown* outer, const zu::aax::Uid& iid, void** result) override;

    /** Everything made so far, oldest first (borrowed). */
    std::vector<IACFUnknown*> made() const;
    /** The made object with this name, or null (borrowed). */
    template <class Object>
    Object* made (const std::string& name) const
    {
        for (auto* object : made())
            if (nameOf (object) == name)
                return dynamic_cast<Object*> (object);
        return nullptr;
    }

private:
    std::vector<std::pair<zu::aax::Uid, Maker>> m_makers;
    mutable std::mutex m_madeLock;
    std::vector<IACFUnknown*> m_made;
};

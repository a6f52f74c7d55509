/*
 * Keeps a table of makers by component identifier and builds components on request.
 * CreateComponent logs the request, lets a result set for op 1 fail it early, then runs the
 * matching maker and hands out the asked interface. The factory holds the maker's first reference
 * in the made list until it is destroyed.
 */
#include "ZuAaxHostComponentFactory.h"

ZuAaxHostComponentFactory::ZuAaxHostComponentFactory (ZuAaxHostLog& log, std::string name)
    : ZuAaxHostObject (log, std::move (name), { 1 }, { zu::aax::uid::componentFactory })
{
}

ZuAaxHostComponentFactory::~ZuAaxHostComponentFactory()
{
    // Gives back the first reference each maker returned, which the factory has held since
    // creation.
    for (auto* object : m_made)
        object->Release();
}

void ZuAaxHostComponentFactory::offer (const zu::aax::Uid& component, Maker maker)
{
    // Teaching a component again replaces its maker (a test's own version of an object).
    for (auto& [offered, existing] : m_makers)
    {
        if (offered == component)
        {
            existing = std::move (maker);
            return;
        }
    }
    m_makers.emplace_back (component, std::move (maker));
}

AAX_Result ZuAaxHostComponentFactory::CreateComponent (const zu::aax::Uid& component, IACFUnknown* outer, const zu::aax::Uid& iid, void** result)
{
    // Cleared first so that the early failures leave the caller holding null.
    if (result != nullptr)
        *result = nullptr;

    const AAX_Result answer = call (1, 1, component, outer, iid);
    // A null result still logs the request and returns op 1's answer, but makes nothing.
    if (answer != AAX_SUCCESS || result == nullptr)
        return answer;

    for (const auto& [offered, maker] : m_makers)
    {
        if (offered != component)
            continue;

        IACFUnknown* object = maker();
        const AAX_Result queried = object->QueryInterface (iid, result);
        if (queried != AAX_SUCCESS)
        {
            // The maker's reference is dropped, so an object whose query failed is never listed.
            object->Release();
            return queried;
        }

        const std::lock_guard<std::mutex> lock (m_madeLock);
        m_made.push_back (object);
        return AAX_SUCCESS;
    }
    // Reached when no maker was offered for component, after the request was already logged.
    return AAX_ERROR_UNKNOWN_ID;
}

std::vector<IACFUnknown*> ZuAaxHostComponentFactory::made() const
{
    const std::lock_guard<std::mutex> lock (m_madeLock);
    return m_made;
}

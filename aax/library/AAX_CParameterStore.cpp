/*
 * Keeps the instance's parameters in two views of the same objects: a vector of owning pointers
 * whose order is the parameter index, and an ID map of borrowed pointers for lookup. Removal
 * empties the map before deleting anything, so the map never holds a pointer to a deleted
 * parameter.
 */
#include "AAX_CParameterStore.h"

#include "AAX_IParameter.h"

#include <cstring>

AAX_CParameterStore::AAX_CParameterStore() = default;

AAX_CParameterStore::~AAX_CParameterStore() { RemoveAllParameters(); }

bool AAX_CParameterStore::AddParameter (AAX_IParameter* parameter)
{
    // A duplicate ID is refused before anything changes, so the caller keeps ownership and the
    // first parameter with that ID stays the one found.
    if (parameter == nullptr || m_byId.count (parameter->Identifier()) != 0)
        return false;

    // Registers with the delegate set at this moment; a later SetAutomationDelegate on the store
    // does not reach parameters already added.
    parameter->SetAutomationDelegate (m_automationDelegate);
    m_parameters.emplace_back (parameter);
    m_byId.emplace (parameter->Identifier(), parameter);
    return true;
}

void AAX_CParameterStore::RemoveAllParameters()
{
    m_byId.clear();
    // In order of addition: each unregisters itself from the automation delegate.
    for (auto& parameter : m_parameters)
        parameter.reset();
    m_parameters.clear();
}

AAX_IParameter* AAX_CParameterStore::FindParameter (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    const auto found = m_byId.find (id);
    return found != m_byId.end() ? found->second : nullptr;
}

int32_t AAX_CParameterStore::FindParameterIndex (const char* id) const
{
    if (id == nullptr)
        return -1;

    // A linear scan, because the map holds pointers, not positions; at most one entry can match,
    // since AddParameter refuses duplicate IDs.
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (std::strcmp (m_parameters[i]->Identifier(), id) == 0)
            return (int32_t) i;
    return -1;
}

AAX_IParameter* AAX_CParameterStore::Parameter (int32_t index) const noexcept
{
    // With 3 parameters, index 3 or -1 gives null.
    return index >= 0 && index < NumParameters() ? m_parameters[(size_t) index].get() : nullptr;
}

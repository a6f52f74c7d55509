#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;
class AAX_IParameter;

/** The instance's parameters: owned here, found by ID or by position (the
    order of addition, which is the parameter index the host sees). Each
    parameter added is registered with the automation delegate in place.

    Threads: no lock. Filled during Initialize and emptied during
    Uninitialize; between the two, lookups only read it (from any thread).
*/
class AAX_CParameterStore
{
public:
    AAX_CParameterStore();
    ~AAX_CParameterStore();

    AAX_CParameterStore (const AAX_CParameterStore&) = delete;
    AAX_CParameterStore& operator= (const AAX_CParameterStore&) = delete;

    /** The delegate that parameters added from now on are registered with (borrowed). */
    void SetAutomationDelegate (AAX_IAutomationDelegate* delegate) noexcept { m_automationDelegate = delegate; }

    /** Takes parameter over, unless null or its ID is already stored: the
        caller then still owns it. @returns whether it was taken. */
    bool AddParameter (AAX_IParameter* parameter);
    /** Deletes every parameter, in order of addition. */
    void RemoveAllParameters();

    /** By exact, case-sensitive ID; null for a null or unknown ID. */
    AAX_IParameter* FindParameter (const char* id) const;
    /** The position of the parameter with this ID, or -1. */
    int32_t FindParameterIndex (const char* id) const;

    int32_t NumParameters() const noexcept { return (int32_t) m_parameters.size(); }
    /** The parameter at index, or null out of range. */
    AAX_IParameter* Parameter (int32_t index) const noexcept;

private:
    AAX_IAutomationDelegate* m_automationDelegate = nullptr;
    std::vector<std::unique_ptr<AAX_IParameter>> m_parameters;
    std::map<std::string, AAX_IParameter*> m_byId;
};

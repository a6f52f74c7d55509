/*
 * Forwards each automation call from the library to the host's automation interface, which the
 * constructor looks up once. When that lookup fails, or no host is given, the reference stays
 * empty and every call answers AAX_ERROR_NULL_OBJECT instead of reaching the host.
 */
#include "AAX_VAutomationDelegate.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* hostUnknown)
{
    // Skipping the query for a null host leaves the reference empty without calling through a null
    // pointer.
    if (hostUnknown != nullptr)
        m_automation.query (hostUnknown, zu::aax::uid::automationV1);
}

AAX_VAutomationDelegate::~AAX_VAutomationDelegate() = default;

// Each forward tests the reference on every call, so a failed lookup never leads to a null
// dereference.
AAX_Result AAX_VAutomationDelegate::RegisterParameter (const char* id) { return m_automation ? m_automation->RegisterParameter (id) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VAutomationDelegate::UnregisterParameter (const char* id) { return m_automation ? m_automation->UnregisterParameter (id) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VAutomationDelegate::PostSetValueRequest (const char* id, double value) { return m_automation ? m_automation->PostSetValueRequest (id, value) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VAutomationDelegate::PostCurrentValue (const char* id, double value) { return m_automation ? m_automation->PostCurrentValue (id, value) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VAutomationDelegate::PostTouchRequest (const char* id) { return m_automation ? m_automation->PostTouchRequest (id) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VAutomationDelegate::PostReleaseRequest (const char* id) { return m_automation ? m_automation->PostReleaseRequest (id) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VAutomationDelegate::Slot07 (zu::aax::Opaque a) { return m_automation ? m_automation->Op07 (a) : AAX_ERROR_NULL_OBJECT; }

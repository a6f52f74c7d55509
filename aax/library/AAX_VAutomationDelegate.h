#pragma once

#include "AAX_IAutomationDelegate.h"
#include "ZuAaxRef.h"

/** The host's automation in its one version; every operation answers -20004
    when the host lacks it.

    Owned by the effect parameters from Initialize to Uninitialize; the
    parameters borrow it.

    Threads: any; fields change only in construction and destruction.
*/
class AAX_VAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    /** @param hostUnknown may be null: every operation then answers -20004. */
    explicit AAX_VAutomationDelegate (IACFUnknown* hostUnknown);
    ~AAX_VAutomationDelegate() override;

    AAX_VAutomationDelegate (const AAX_VAutomationDelegate&) = delete;
    AAX_VAutomationDelegate& operator= (const AAX_VAutomationDelegate&) = delete;

    //==============================================================================
    AAX_Result RegisterParameter (const char* parameterId) override;
    AAX_Result UnregisterParameter (const char* parameterId) override;
    AAX_Result PostSetValueRequest (const char* parameterId, double normalizedValue) override;
    AAX_Result PostCurrentValue (const char* parameterId, double normalizedValue) override;
    AAX_Result PostTouchRequest (const char* parameterId) override;
    AAX_Result PostReleaseRequest (const char* parameterId) override;
    AAX_Result Slot07 (zu::aax::Opaque) override;

private:
    ZuAaxRef<AAX_IACFAutomationDelegate> m_automation;
};

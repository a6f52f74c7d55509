#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VAutomationDelegate.h"

using namespace zu::aax_test;
using zu::aax_host::text;

using AAX_VAutomationDelegateTest = ZuAaxTest;

TEST_F (AAX_VAutomationDelegateTest, EveryOperationReachesItsHostOperation)
{
    using Case = ForwardingCase<AAX_VAutomationDelegate>;
    // Each case gives the method name, the call, and the expected host call as object name, op
    // number and arguments as text. It then gives a negative number equal to minus the op, and
    // AAX_ERROR_NULL_OBJECT. Ops run from 1 to 7 in the order listed, and normalized values are
    // logged as text, so 0.25 appears as "0.25".
    const std::vector<Case> cases {
        { "RegisterParameter", 1, [] (auto& w) { return w.RegisterParameter ("Gain"); }, { "automation", 1, 1, { "Gain" } }, -1, AAX_ERROR_NULL_OBJECT },
        { "UnregisterParameter", 1, [] (auto& w) { return w.UnregisterParameter ("Gain"); }, { "automation", 1, 2, { "Gain" } }, -2, AAX_ERROR_NULL_OBJECT },
        { "PostSetValueRequest", 1, [] (auto& w) { return w.PostSetValueRequest ("Gain", 0.25); }, { "automation", 1, 3, { "Gain", "0.25" } }, -3, AAX_ERROR_NULL_OBJECT },
        { "PostCurrentValue", 1, [] (auto& w) { return w.PostCurrentValue ("Gain", 0.75); }, { "automation", 1, 4, { "Gain", "0.75" } }, -4, AAX_ERROR_NULL_OBJECT },
        { "PostTouchRequest", 1, [] (auto& w) { return w.PostTouchRequest ("Gain"); }, { "automation", 1, 5, { "Gain" } }, -5, AAX_ERROR_NULL_OBJECT },
        { "PostReleaseRequest", 1, [] (auto& w) { return w.PostReleaseRequest ("Gain"); }, { "automation", 1, 6, { "Gain" } }, -6, AAX_ERROR_NULL_OBJECT },
        { "Slot07", 1, [] (auto& w) { return w.Slot07 (markerA); }, { "automation", 1, 7, { text (markerA) } }, -7, AAX_ERROR_NULL_OBJECT },
    };
    checkForwarding<AAX_VAutomationDelegate> (
        cases, &ZuAaxStandInHost::Options::automation, [] (auto& host) { return std::make_unique<AAX_VAutomationDelegate> (host.unknown()); }, [] (auto& host, auto&) -> ZuAaxHostObjectBase* { return host.automation(); });
}

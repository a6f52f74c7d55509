#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VHostServices.h"
#include "ZuAaxHostComponentFactory.h"

using namespace zu::aax_test;
using zu::aax_host::text;

using AAX_VHostServicesTest = ZuAaxTest;

TEST_F (AAX_VHostServicesTest, EveryOperationReachesItsHostOperation)
{
    // The factory makes one services object per version: #1, #2, #3.
    using Case = ForwardingCase<AAX_VHostServices>;
    // In the Trace row, version 1 must be held and the host log must show operation 2 on
    // hostServices#1 with the flag written in hex. Without version 1, the wrapper answers
    // AAX_ERROR_NULL_OBJECT.
    const std::vector<Case> cases {
        { "ReportAssertion", 3, [] (auto& w) { return w.ReportAssertion ("file", 12, "x > 0", 1); }, { "hostServices#3", 3, 4, { "file", "12", "x > 0", "1" } }, -4, AAX_ERROR_NULL_OBJECT },
        { "Trace", 1, [] (auto& w) { return w.Trace (0x08000000u, "line"); }, { "hostServices#1", 1, 2, { "0x08000000", "line" } }, -2, AAX_ERROR_NULL_OBJECT },
        { "Slot03", 2, [] (auto& w) { return w.Slot03 (markerA); }, { "hostServices#2", 2, 3, { text (markerA) } }, -3, AAX_ERROR_UNIMPLEMENTED },
    };

    checkForwarding<AAX_VHostServices> (
        cases, &ZuAaxStandInHost::Options::hostServices, [] (auto& host) { return std::make_unique<AAX_VHostServices> (host.unknown()); }, [] (auto& host, auto& name) -> ZuAaxHostObjectBase* { return host.componentFactory()->template made<ZuAaxHostServices> (name); });
}

TEST_F (AAX_VHostServicesTest, AsksTheFactoryOncePerVersion)
{
    {
        AAX_VHostServices services (host().unknown());
        // The three factory calls come in the order of the versions listed below, each with the
        // same first identifier and "null" as its second argument.
        const auto calls = host().log().callsTo ("componentFactory");
        ASSERT_EQ (calls.size(), 3u);
        const char* versions[] = { "{96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA}", "{A207EE9E-B442-11E4-A71E-12E3F512A338}", "{12BEA399-9A4F-4353-8098-3916FA71898D}" };
        for (size_t i = 0; i < calls.size(); ++i)
            EXPECT_EQ (calls[i].args, (std::vector<std::string> { "{88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA}", "null", versions[i] }));
    }
    EXPECT_EQ (host().unreleased(), std::vector<std::string>());
}

#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VTransport.h"

using namespace zu::aax_test;
using zu::aax_host::text;

using AAX_VTransportTest = ZuAaxTest;

TEST_F (AAX_VTransportTest, EveryOperationReachesItsHostOperation)
{
    // These locals are output arguments; the rows capture them by reference and expect their
    // addresses in the log.
    double tempo = 0;
    int32_t x = 0, y = 0;
    bool flag = false;
    int64_t p = 0, q = 0, r = 0;
    const auto a = markerA;

    using Case = ForwardingCase<AAX_VTransport>;
    // Operations are numbered straight through the versions: 1 to 10 in version 1, 11 to 14 in
    // version 2 and 15 in version 3, all on the one object logged as transport.
    const std::vector<Case> cases {
        { "GetCurrentTempo", 1, [&] (auto& w) { return w.GetCurrentTempo (&tempo); }, { "transport", 1, 1, { text (&tempo) } }, -1, AAX_ERROR_NULL_OBJECT },
        { "GetCurrentMeter", 1, [&] (auto& w) { return w.GetCurrentMeter (&x, &y); }, { "transport", 1, 2, { text (&x), text (&y) } }, -2, AAX_ERROR_NULL_OBJECT },
        { "IsTransportPlaying", 1, [&] (auto& w) { return w.IsTransportPlaying (&flag); }, { "transport", 1, 3, { text (&flag) } }, -3, AAX_ERROR_NULL_OBJECT },
        { "GetCurrentTickPosition", 1, [&] (auto& w) { return w.GetCurrentTickPosition (&p); }, { "transport", 1, 4, { text (&p) } }, -4, AAX_ERROR_NULL_OBJECT },
        { "GetCurrentLoopPosition", 1, [&] (auto& w) { return w.GetCurrentLoopPosition (&flag, &p, &q); }, { "transport", 1, 5, { text (&flag), text (&p), text (&q) } }, -5, AAX_ERROR_NULL_OBJECT },
        { "GetCurrentNativeSampleLocation", 1, [&] (auto& w) { return w.GetCurrentNativeSampleLocation (&r); }, { "transport", 1, 6, { text (&r) } }, -6, AAX_ERROR_NULL_OBJECT },
        { "Slot07", 1, [&] (auto& w) { return w.Slot07 (a); }, { "transport", 1, 7, { text (a) } }, -7, AAX_ERROR_NULL_OBJECT },
        { "Slot08", 1, [&] (auto& w) { return w.Slot08 (a); }, { "transport", 1, 8, { text (a) } }, -8, AAX_ERROR_NULL_OBJECT },
        { "Slot09", 1, [&] (auto& w) { return w.Slot09 (a); }, { "transport", 1, 9, { text (a) } }, -9, AAX_ERROR_NULL_OBJECT },
        { "Slot10", 1, [&] (auto& w) { return w.Slot10 (a); }, { "transport", 1, 10, { text (a) } }, -10, AAX_ERROR_NULL_OBJECT },
        { "GetStoppedSampleLocation", 2, [&] (auto& w) { return w.GetStoppedSampleLocation (&r); }, { "transport", 2, 11, { text (&r) } }, -11, AAX_ERROR_UNIMPLEMENTED },
        { "GetTimeCodeInfo", 2, [&] (auto& w) { return w.GetTimeCodeInfo (&x, &y); }, { "transport", 2, 12, { text (&x), text (&y) } }, -12, AAX_ERROR_UNIMPLEMENTED },
        { "Slot13", 2, [&] (auto& w) { return w.Slot13 (a); }, { "transport", 2, 13, { text (a) } }, -13, AAX_ERROR_UNIMPLEMENTED },
        { "Slot14", 2, [&] (auto& w) { return w.Slot14 (a); }, { "transport", 2, 14, { text (a) } }, -14, AAX_ERROR_UNIMPLEMENTED },
        { "Slot15", 3, [&] (auto& w) { return w.Slot15 (a); }, { "transport", 3, 15, { text (a) } }, -15, AAX_ERROR_UNIMPLEMENTED },
    };
    // The transport is a single object with no version suffix, so the lookup ignores the name and
    // takes host.transport().
    checkForwarding<AAX_VTransport> (
        cases, &ZuAaxStandInHost::Options::transport, [] (auto& host) { return std::make_unique<AAX_VTransport> (host.unknown()); }, [] (auto& host, auto&) -> ZuAaxHostObjectBase* { return host.transport(); });
}

TEST_F (AAX_VTransportTest, QueriesAnswerTheHostsValues)
{
    host().transport()->m_tempo = 97.5;
    // 123456789012 exceeds the 32-bit range of about 4.29 billion, so the check fails unless all
    // 64 bits come through.
    host().transport()->m_samplePosition = 123456789012;
    // The wrapper is const, so both queries must be callable on a const wrapper.
    const AAX_VTransport transport (host().unknown());

    double tempo = 0;
    int64_t position = 0;
    EXPECT_EQ (transport.GetCurrentTempo (&tempo), AAX_SUCCESS);
    EXPECT_EQ (transport.GetCurrentNativeSampleLocation (&position), AAX_SUCCESS);
    EXPECT_EQ (tempo, 97.5);
    EXPECT_EQ (position, 123456789012);
}

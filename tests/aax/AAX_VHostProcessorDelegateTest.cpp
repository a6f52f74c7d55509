/*
 * Checks that AAX_VHostProcessorDelegate forwards its calls to the host delegate, and that a newer
 * host version also serves the calls of older ones. Offering only one version, the wrapper holds
 * as many references as versions it can reach through it. All of them are released when the
 * wrapper is destroyed.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VHostProcessorDelegate.h"

using namespace zu::aax_test;
using zu::aax_host::text;

using AAX_VHostProcessorDelegateTest = ZuAaxTest;

TEST_F (AAX_VHostProcessorDelegateTest, EveryOperationReachesItsHostOperation)
{
    float left[4] {};
    float* buffers[] = { left };
    int32_t count = 4;

    using Case = ForwardingCase<AAX_VHostProcessorDelegate>;
    const std::vector<Case> cases {
        { "GetAudio", 1, [&] (auto& w) { return w.GetAudio (buffers, 1, 4800, &count); }, { "hostProcessorDelegate", 1, 1, { text (buffers), "1", "4800", text (&count) } }, -1, AAX_ERROR_NULL_OBJECT },
        { "Slot03", 2, [] (auto& w) { return w.Slot03 (markerA); }, { "hostProcessorDelegate", 2, 3, { text (markerA) } }, -3, AAX_ERROR_UNIMPLEMENTED },
        { "Slot04", 3, [] (auto& w) { return w.Slot04 (markerA); }, { "hostProcessorDelegate", 3, 4, { text (markerA) } }, -4, AAX_ERROR_UNIMPLEMENTED },
    };

    // Each row goes without one version only; the folding serves it from a newer one, so leave them all out.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuAaxStandInHost::Options options;
        // Starting empty and adding only versions below the row's own, e.g. 1 and 2 for Slot04,
        // checks that no older version serves it and that no host call is made.
        options.hostProcessorDelegate = {};
        for (int version = 1; version < c.version; ++version)
            options.hostProcessorDelegate.insert (version);
        ZuAaxStandInHost withoutIt (options);
        AAX_VHostProcessorDelegate wrapper (withoutIt.unknown());
        withoutIt.log().clear();
        EXPECT_EQ (c.call (wrapper), c.absent);
        EXPECT_TRUE (withoutIt.log().calls().empty());
    }

    // The finder ignores the name, since there is one delegate object.
    checkForwarding<AAX_VHostProcessorDelegate> (
        cases, &ZuAaxStandInHost::Options::hostProcessorDelegate, [] (auto& host) { return std::make_unique<AAX_VHostProcessorDelegate> (host.unknown()); }, [] (auto& host, auto&) -> ZuAaxHostObjectBase* { return host.hostProcessorDelegate(); }, false);
}

TEST_F (AAX_VHostProcessorDelegateTest, ANewerVersionServesTheOlderOnes)
{
    struct Case
    {
        std::set<int> offered;
        int32_t referencesHeld;
        AAX_Result slot03;
        AAX_Result slot04;
    };
    // Offering only version 3 serves every call and holds 3 references; only version 2 holds 2 and
    // leaves Slot04 unimplemented; only version 1 holds 1 and leaves both slots unimplemented.
    for (const auto& c : { Case { { 3 }, 3, AAX_SUCCESS, AAX_SUCCESS }, Case { { 2 }, 2, AAX_SUCCESS, AAX_ERROR_UNIMPLEMENTED }, Case { { 1 }, 1, AAX_ERROR_UNIMPLEMENTED, AAX_ERROR_UNIMPLEMENTED } })
    {
        SCOPED_TRACE (*c.offered.begin());
        ZuAaxStandInHost::Options options;
        options.hostProcessorDelegate = c.offered;
        ZuAaxStandInHost host (options);
        host.hostProcessorDelegate()->m_sideChainInputNum = 2;
        auto* object = host.hostProcessorDelegate();
        const int32_t before = object->refCount();
        {
            AAX_VHostProcessorDelegate wrapper (host.unknown());
            EXPECT_EQ (object->refCount(), before + c.referencesHeld);

            int32_t count = 16;
            // GetAudio and GetSideChainInputNum succeed with any single version offered.
            EXPECT_EQ (wrapper.GetAudio (nullptr, 0, 0, &count), AAX_SUCCESS);
            EXPECT_EQ (wrapper.GetSideChainInputNum(), 2);
            EXPECT_EQ (wrapper.Slot03 (markerA), c.slot03);
            EXPECT_EQ (wrapper.Slot04 (markerA), c.slot04);
        }
        // Leaving the scope gives back every reference the wrapper took.
        EXPECT_EQ (object->refCount(), before);
    }
}

TEST_F (AAX_VHostProcessorDelegateTest, WithoutTheHostTheSideChainIsZero)
{
    // A null host gives 0 side-chain inputs.
    AAX_VHostProcessorDelegate wrapper (nullptr);
    EXPECT_EQ (wrapper.GetSideChainInputNum(), 0);
}

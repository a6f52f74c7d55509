/*
 * Checks the view-container wrapper, which is built directly on the host's container object. Each
 * operation must reach its numbered host operation and pass back the host's answer, or give its
 * default when the needed version is missing. The wrapper's destruction must leave the container's
 * reference count where construction put it.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VViewContainer.h"

using namespace zu::aax_test;
using zu::aax_host::text;

using AAX_VViewContainerTest = ZuAaxTest;

TEST_F (AAX_VViewContainerTest, EveryOperationReachesItsHostOperation)
{
    // The variable is static, so the captureless GetPtr lambda can name it, and its address stays
    // the same across every host the loop builds.
    static int window = 0;
    uint32_t modifiers = 0;

    using Case = ForwardingCase<AAX_VViewContainer>;
    // GetType and GetPtr return plain values cast to AAX_Result. GetType passes 3 through and
    // answers 0 when absent, and GetPtr becomes 1 only when the returned pointer is the window's
    // address.
    const std::vector<Case> cases {
        { "GetType", 1, [] (auto& w) { return (AAX_Result) w.GetType(); }, { "viewContainer", 1, 1, {} }, 3, 0 },
        { "GetPtr", 1, [] (auto& w) { return (AAX_Result) (w.GetPtr() == &window); }, { "viewContainer", 1, 2, {} }, 1, 0 },
        { "GetModifiers", 1, [&] (auto& w) { return w.GetModifiers (&modifiers); }, { "viewContainer", 1, 3, { text (&modifiers) } }, -3, AAX_ERROR_UNIMPLEMENTED },
        { "SetViewSize", 1, [] (auto& w) { return w.SetViewSize ({ 400.0f, 600.0f }); }, { "viewContainer", 1, 4, { "400", "600" } }, -4, AAX_SUCCESS },
        { "HandleParameterMouseDown", 1, [] (auto& w) { return w.HandleParameterMouseDown ("Gain", 9u); }, { "viewContainer", 1, 5, { "Gain", "9" } }, -5, AAX_ERROR_UNIMPLEMENTED },
        { "HandleParameterMouseDrag", 1, [] (auto& w) { return w.HandleParameterMouseDrag ("Gain", 1u); }, { "viewContainer", 1, 6, { "Gain", "1" } }, -6, AAX_ERROR_UNIMPLEMENTED },
        { "HandleParameterMouseUp", 1, [] (auto& w) { return w.HandleParameterMouseUp ("Gain", 0u); }, { "viewContainer", 1, 7, { "Gain", "0" } }, -7, AAX_ERROR_UNIMPLEMENTED },
        { "Slot08", 2, [] (auto& w) { return w.Slot08 (markerA); }, { "viewContainer", 2, 8, { text (markerA) } }, -8, AAX_ERROR_UNIMPLEMENTED },
        { "Slot09", 2, [] (auto& w) { return w.Slot09 (markerA); }, { "viewContainer", 2, 9, { text (markerA) } }, -9, AAX_ERROR_UNIMPLEMENTED },
        { "Slot10", 2, [] (auto& w) { return w.Slot10 (markerA); }, { "viewContainer", 2, 10, { text (markerA) } }, -10, AAX_ERROR_UNIMPLEMENTED },
    };

    // The container's references are the host's affair (see below), so each host here is checked by hand.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        {
            ZuAaxStandInHost host;
            host.viewContainer().m_window = &window;
            // The host is made to answer the row's passedThrough for this operation alone.
            host.viewContainer().setResult (c.expected.op, c.passedThrough);
            AAX_VViewContainer wrapper (host.viewContainer().unknown());
            host.log().clear();
            EXPECT_EQ (c.call (wrapper), c.passedThrough);
            EXPECT_EQ (host.log().calls(), std::vector<ZuAaxHostLog::Call> { c.expected });
        }
        {
            ZuAaxStandInHost::Options options;
            // Removing the row's version leaves the wrapper no host call to make, so the log must
            // stay empty.
            options.viewContainer.erase (c.version);
            ZuAaxStandInHost host (options);
            host.viewContainer().m_window = &window;
            AAX_VViewContainer wrapper (host.viewContainer().unknown());
            host.log().clear();
            EXPECT_EQ (c.call (wrapper), c.absent);
            EXPECT_TRUE (host.log().calls().empty());
        }
    }
}

TEST_F (AAX_VViewContainerTest, DestructionLeavesTheHostsContainerAlone)
{
    auto& container = host().viewContainer();
    const int32_t before = container.refCount();
    {
        AAX_VViewContainer wrapper (container.unknown());
        // Constructing the wrapper adds two references to the container.
        EXPECT_EQ (container.refCount(), before + 2);
    }
    // Neither reference is given back: the host owns the container's lifetime.
    EXPECT_EQ (container.refCount(), before + 2);
}

#pragma once

#include "ZuAaxStandInHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

/** Table-driven checks of a wrapper's forwarding: each row calls one
    wrapper operation and names the host call it must make, the result it
    passes back, and the default it answers when the host lacks the version.
    A wrong position in a table still compiles; these rows catch it.

    Threads: the test's own.
*/
namespace zu::aax_test
{

/** Distinct markers for placeholder arguments. */
inline const zu::aax::Opaque markerA = reinterpret_cast<zu::aax::Opaque> (0xA1A1);
inline const zu::aax::Opaque markerB = reinterpret_cast<zu::aax::Opaque> (0xB2B2);
inline const zu::aax::Opaque markerC = reinterpret_cast<zu::aax::Opaque> (0xC3C3);

/** What the host saw, without the factory making the objects a row passes. */
inline std::vector<ZuAaxHostLog::Call> callsBesidesTheFactory (ZuAaxStandInHost& host)
{
    std::vector<ZuAaxHostLog::Call> calls;
    for (auto& call : host.log().calls())
        if (call.object != "componentFactory")
            calls.push_back (call);
    return calls;
}

template <class Wrapper>
struct ForwardingCase
{
    const char* name;
    /** The host interface version the operation needs. */
    int version;
    std::function<AAX_Result (Wrapper&)> call;
    ZuAaxHostLog::Call expected;
    /** What the wrapper passes back from the host (the host is made to answer it). */
    AAX_Result passedThrough;
    /** What the wrapper answers without that version. */
    AAX_Result absent;
};

/** Runs every row twice: on a host with every version, and on one without the row's version.
    @param versionsOf the options' version set of the host object behind the wrapper
    @param make builds the wrapper on a host
    @param hostObject finds the stand-in object the row's calls go to
    @param checkAbsent false for a wrapper that serves a missing version from a newer one */
template <class Wrapper>
void checkForwarding (const std::vector<ForwardingCase<Wrapper>>& cases,
                      std::set<int> ZuAaxStandInHost::Options::*versionsOf,
                      std::function<std::unique_ptr<Wrapper> (ZuAaxStandInHost&)> make,
                      std::function<ZuAaxHostObjectBase*(ZuAaxStandInHost&, const std::string&)> hostObject,
                      bool checkAbsent = true)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        {
            ZuAaxStandInHost host;
            auto wrapper = make (host);
            auto* object = hostObject (host, c.expected.object);
            ASSERT_NE (object, nullptr);
            object->setResult (c.expected.op, c.passedThrough);
            host.log().clear();

            EXPECT_EQ (c.call (*wrapper), c.passedThrough);
            EXPECT_EQ (callsBesidesTheFactory (host), std::vector<ZuAaxHostLog::Call> { c.expected });

            wrapper.reset();
            EXPECT_EQ (host.unreleased(), std::vector<std::string>());
        }
        if (checkAbsent)
        {
            ZuAaxStandInHost::Options options;
            (options.*versionsOf).erase (c.version);
            ZuAaxStandInHost host (options);
            auto wrapper = make (host);
            host.log().clear();

            EXPECT_EQ (c.call (*wrapper), c.absent);
            EXPECT_TRUE (host.log().callsTo (c.expected.object).empty());

            wrapper.reset();
            EXPECT_EQ (host.unreleased(), std::vector<std::string>());
        }
    }
}

} // namespace zu::aax_test

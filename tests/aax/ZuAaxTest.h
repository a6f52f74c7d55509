#pragma once

#include "AAX_CHostTrace.h"
#include "CACFUnknown.h"
#include "ZuAaxHostServices.h"
#include "ZuAaxStandInHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/** The fixture of every AAX test. After each test it checks that the
    library gave back every reference it took on the stand-in host (each
    stand-in object at its start, none kept alive) and that no library
    object outlived the test.

    Threads: the test's own thread; the stand-in objects may be called from any.
*/
class ZuAaxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_libraryObjects = CACFUnknown::GetLiveObjectCount();
        m_hostObjects = ZuAaxHostObjectBase::liveCount();
    }

    void TearDown() override
    {
        AAX_CHostTrace::Set (nullptr);
        if (m_host != nullptr)
        {
            EXPECT_EQ (m_host->unreleased(), std::vector<std::string>()) << "references the library kept";
            m_host.reset();
        }
        EXPECT_EQ (CACFUnknown::GetLiveObjectCount(), m_libraryObjects) << "library objects that outlived the test";
        EXPECT_EQ (ZuAaxHostObjectBase::liveCount(), m_hostObjects) << "stand-in objects kept alive";
    }

    /** A new stand-in host for this test (replacing an earlier one). */
    ZuAaxStandInHost& makeHost (const ZuAaxStandInHost::Options& options = {})
    {
        m_host = std::make_unique<ZuAaxStandInHost> (options);
        return *m_host;
    }

    /** The test's stand-in host, made with every version on first use. */
    ZuAaxStandInHost& host()
    {
        if (m_host == nullptr)
            makeHost();
        return *m_host;
    }

    /** Installs the host's trace services, as ACFStartup does. */
    void startTrace() { AAX_CHostTrace::Set (host().unknown()); }

    /** The text of every line the host's trace got, oldest first. */
    std::vector<std::string> traceLines()
    {
        std::vector<std::string> lines;
        for (const auto& call : host().log().calls())
            if (call.op == 2 && call.object.rfind ("hostServices#", 0) == 0)
                lines.push_back (call.args[0] + " " + call.args[1]);
        return lines;
    }

    /** What the host's automation heard, one line a call: "set Gain 0.75". */
    std::vector<std::string> automationCalls()
    {
        static const char* const names[] = { "", "register", "unregister", "set", "current", "touch", "release", "op7" };
        std::vector<std::string> calls;
        for (const auto& call : host().log().callsTo ("automation"))
        {
            std::string line = names[call.op];
            for (const auto& arg : call.args)
                line += " " + arg;
            calls.push_back (line);
        }
        return calls;
    }

    /** "line condition" of every assertion the host got. */
    std::vector<std::string> assertions()
    {
        std::vector<std::string> found;
        for (const auto& call : host().log().calls())
            if (call.op == 4 && call.object.rfind ("hostServices#", 0) == 0)
                found.push_back (call.args[0] + ":" + call.args[1] + " " + call.args[2]);
        return found;
    }

private:
    std::unique_ptr<ZuAaxStandInHost> m_host;
    int32_t m_libraryObjects = 0;
    int32_t m_hostObjects = 0;
};

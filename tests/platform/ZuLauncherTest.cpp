#include "ZuScopedEnv.h"
#include "ZuTestEnvironment.h"

#include <zu_platform/ZuLauncher.h>
#include <zu_platform/ZuWebService.h>

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace zu::platform;
using zu::test::ScopedEnv;

namespace
{
/** A launcher program that writes its arguments, one a line, to a file. */
struct RecordingLauncher
{
    RecordingLauncher()
    {
        const auto folder = zu::test::makeTemporaryFolder ("launcher");
        script = folder + "/record-launch";
        output = folder + "/arguments.txt";
        std::ofstream (script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << output << ".part'\nmv '" << output << ".part' '" << output << "'\n";
        ::chmod (script.c_str(), 0755);
    }

    /** What the program received, once it has run (empty after 10 s). */
    std::string waitForArguments() const
    {
        for (int i = 0; i < 1000; ++i)
        {
            std::ifstream in (output);
            if (in)
            {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        return {};
    }

    std::string script, output;
};
} // namespace

TEST (ZuLauncherTest, TheTargetReachesTheProgramAsOneArgumentWithoutAShell)
{
    RecordingLauncher launcher;
    ScopedEnv command ("ZU_LAUNCH_COMMAND", launcher.script.c_str());

    // Blanks, quotes and shell syntax stay one literal argument.
    const std::string target = "http://127.0.0.1:1/hotlink.php?id=a b&x='$(touch pwned)';`id`";
    EXPECT_TRUE (openWithDefaultApplication (target));
    EXPECT_EQ (launcher.waitForArguments(), target + "\n");
}

TEST (ZuLauncherTest, FailuresAndTheCapture)
{
    {
        ScopedEnv command ("ZU_LAUNCH_COMMAND", "zu-no-such-launcher-program");
        EXPECT_FALSE (openWithDefaultApplication ("/tmp"));
    }
    {
        ScopedEnv command ("ZU_LAUNCH_COMMAND", "/");
        EXPECT_FALSE (openWithDefaultApplication ("/tmp")) << "a folder is no program";
    }
    EXPECT_FALSE (openWithDefaultApplication ("")) << "nothing to open";
    EXPECT_TRUE (openWithDefaultApplication ("/tmp")) << "the test environment's launcher is \"true\"";

    std::vector<std::string> captured;
    auto previous = setLaunchCapture ([&] (const std::string& target) {
        captured.push_back (target);
        return target != "refused";
    });
    EXPECT_FALSE (previous);
    EXPECT_TRUE (openWithDefaultApplication ("a"));
    EXPECT_FALSE (openWithDefaultApplication ("refused"));
    setLaunchCapture ({});
    EXPECT_EQ (captured, (std::vector<std::string> { "a", "refused" }));
}

TEST (ZuWebServiceTest, TheAddressFollowsTheEnvironmentAndNeverResolvesByDefault)
{
    {
        ScopedEnv address ("ZU_WEB_SERVICE_URL", "http://127.0.0.1:8080/base");
        EXPECT_EQ (webServiceAddress(), "http://127.0.0.1:8080/base/");
    }
    {
        ScopedEnv address ("ZU_WEB_SERVICE_URL", nullptr);
        const auto fallback = webServiceAddress();
        EXPECT_EQ (fallback.rfind ("http://", 0), 0u);
        EXPECT_EQ (fallback.back(), '/');
        EXPECT_TRUE (isNeverResolvingHost (fallback.substr (7, fallback.size() - 8)));
    }

    struct Case
    {
        const char* host;
        bool neverResolves;
    };
    for (const auto& c : { Case { "www.tovian-audio.invalid", true }, Case { "INVALID", true }, Case { "a.Invalid.", true }, Case { "127.0.0.1", false }, Case { "notinvalid", false }, Case { "invalid.example", false }, Case { "", false } })
    {
        SCOPED_TRACE (c.host);
        EXPECT_EQ (isNeverResolvingHost (c.host), c.neverResolves);
    }
}

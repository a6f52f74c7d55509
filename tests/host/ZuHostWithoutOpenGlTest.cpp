// Both bundles' editors in our host, in real windows, where OpenGL does not
// work: an X server without a driver (the host's process and the server both
// lack it), a client without a driver, a server that refuses the client's
// context. Each run is `zu_host --screenshots` in a process of its own, as a
// user's DAW would be: it must end normally (a crash there is a session lost),
// with both editors showing their picture without OpenGL. And a driver that
// fails to load once, as when the loader cannot map one of its libraries:
// the editor draws once it loads, in the window it opened in.

#include "ZuEditorWindow.h"
#include "ZuThreadWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
const juce::File hostProgram (ZU_HOST_PROGRAM);
const juce::File pivloBundle (ZU_PIVLO_BUNDLE);
const juce::File brixelBundle (ZU_BRIXEL_BUNDLE);
const juce::File screenshots (ZU_SCREENSHOT_DIR);

struct Run
{
    int status = -1;
    juce::String output;
};

/** Runs the program with these variables added to the environment, its
    output (stdout and stderr) kept; the wait status as waitpid gives it.
    whileRunning runs once the program has started. */
Run runWith (const juce::StringArray& arguments, const juce::StringArray& variables, const juce::File& home, const std::function<void()>& whileRunning = {})
{
    juce::StringArray own { "HOME=" + home.getFullPathName(),
                            "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                            "XDG_CONFIG_DIRS=" + home.getChildFile ("etc-xdg").getFullPathName(),
                            "ZU_COMMON_FILES_DIR=" + home.getChildFile ("common-files").getFullPathName() };
    own.addArray (variables);

    // The first of two entries of one name is the one a program reads.
    juce::StringArray environment (own);
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const juce::String inherited (*entry);
        const auto name = inherited.upToFirstOccurrenceOf ("=", true, false);
        if (! std::any_of (own.begin(), own.end(), [&] (const juce::String& e) { return e.startsWith (name); }))
            environment.add (inherited);
    }

    std::vector<char*> argv, envp;
    for (auto& a : arguments)
        argv.push_back (const_cast<char*> (a.toRawUTF8()));
    argv.push_back (nullptr);
    for (auto& e : environment)
        envp.push_back (const_cast<char*> (e.toRawUTF8()));
    envp.push_back (nullptr);

    const auto outputFile = home.getChildFile ("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, outputFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    Run run;
    pid_t pid = 0;
    if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
    {
        if (whileRunning)
            whileRunning();
        waitpid (pid, &run.status, 0);
    }
    posix_spawn_file_actions_destroy (&actions);
    run.output = outputFile.loadFileAsString();
    return run;
}

juce::File processLogIn (const juce::File& home)
{
    return home.getChildFile (".config/Tovian Audio/ZuLog.log");
}

struct Case
{
    const char* name;
    bool ownServer; // the variables reach a new X server too (xvfb-run), else only the host's process
    const char* variable;
    const char* reasonHas;
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ZuHostWithoutOpenGlTest : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (ZuHostWithoutOpenGlTest, BothEditorsShowTheirPictureWithoutOpenGlAndTheHostEndsNormally)
{
    ASSERT_TRUE (zu::host::EditorWindow::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    const auto& c = GetParam();
    const juce::TemporaryFile home;
    ASSERT_TRUE (home.getFile().getChildFile ("common-files").createDirectory());
    const auto folder = screenshots.getChildFile ("zu_host_without_opengl").getChildFile (c.name);
    folder.deleteRecursively();

    juce::StringArray arguments;
    if (c.ownServer)
        arguments.addArray ({ "xvfb-run", "-a" });
    arguments.addArray ({ hostProgram.getFullPathName(), "--screenshots", folder.getFullPathName(), pivloBundle.getFullPathName(), brixelBundle.getFullPathName() });
    const auto run = runWith (arguments, { c.variable }, home.getFile());

    ASSERT_TRUE (WIFEXITED (run.status)) << "ended by signal " << (WIFSIGNALED (run.status) ? WTERMSIG (run.status) : 0) << "\n"
                                         << run.output;
    EXPECT_EQ (WEXITSTATUS (run.status), 0) << run.output;

    for (auto [bundle, size] : { std::pair { "Pivlo64", "450 x 117" }, std::pair { "Brixel64", "535 x 267" } })
    {
        const auto file = folder.getChildFile (juce::String (bundle) + ".png");
        EXPECT_TRUE (run.output.contains ("screenshot: " + file.getFullPathName() + " (" + size + ", drawn without OpenGL)")) << run.output;
        const auto picture = juce::ImageFileFormat::loadFrom (file);
        EXPECT_TRUE (zu::host::EditorWindow::isNoOpenGlPicture (picture)) << file.getFullPathName();
    }

    // Each bundle said why, in the process log.
    const auto log = processLogIn (home.getFile()).loadFileAsString();
    for (auto* product : { "Tovian Pivlo", "Tovian Brixel" })
    {
        const auto line = log.fromFirstOccurrenceOf ("ERROR: OpenGL is not available to the editor of " + juce::String (product) + " (attempt 1 of 7): ", true, false)
                              .upToFirstOccurrenceOf ("\n", false, false);
        EXPECT_TRUE (line.contains (c.reasonHas)) << product << ": " << line << "\n"
                                                  << log;
    }
}

INSTANTIATE_TEST_SUITE_P (Machines, ZuHostWithoutOpenGlTest, testing::Values (Case { "no_driver_anywhere", true, "LIBGL_DRIVERS_PATH=/nonexistent", "the X server has no GLX extension" }, Case { "no_driver_in_the_host", false, "LIBGL_DRIVERS_PATH=/nonexistent", "swrast_dri.so is not in /nonexistent (LIBGL_DRIVERS_PATH): there is no such folder" }, Case { "context_refused", false, "LIBGL_ALWAYS_INDIRECT=1", "no OpenGL context can be made" }), [] (const testing::TestParamInfo<Case>& param) { return std::string (param.param.name); });

TEST (ZuHostDriverFailingOnceTest, TheEditorDrawsOnceTheDriverLoadsWithoutBeingOpenedAgain)
{
    ASSERT_TRUE (zu::host::EditorWindow::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    const juce::TemporaryFile home;
    ASSERT_TRUE (home.getFile().getChildFile ("common-files").createDirectory());
    const auto folder = screenshots.getChildFile ("zu_host_without_opengl").getChildFile ("driver_failing_once");
    folder.deleteRecursively();

    // The loader meets a copy of one of the driver's own libraries that cannot
    // be mapped (libffi, which nothing else in the host loads), so the driver
    // fails to load; once the copy is gone it loads from the system.
    const auto libraries = home.getFile().getChildFile ("libraries");
    ASSERT_TRUE (libraries.createDirectory());
    const auto brokenLibrary = libraries.getChildFile ("libffi.so.8");
    ASSERT_TRUE (brokenLibrary.replaceWithText ("not a library"));

    const auto log = processLogIn (home.getFile());
    const auto run = runWith ({ hostProgram.getFullPathName(), "--screenshots", folder.getFullPathName(), pivloBundle.getFullPathName(), brixelBundle.getFullPathName() },
                              { "LD_LIBRARY_PATH=" + libraries.getFullPathName() },
                              home.getFile(),
                              [&] {
                                  EXPECT_TRUE (zu::test::waitUntil ([&] { return log.loadFileAsString().contains ("(attempt 1 of 7)"); }))
                                      << log.loadFileAsString();
                                  brokenLibrary.deleteFile();
                              });

    ASSERT_TRUE (WIFEXITED (run.status)) << run.output;
    EXPECT_EQ (WEXITSTATUS (run.status), 0) << run.output;

    const auto logText = log.loadFileAsString();
    const auto firstFailure = logText.fromFirstOccurrenceOf ("ERROR: OpenGL is not available to the editor of Tovian Pivlo (attempt 1 of 7): ", true, false)
                                  .upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (firstFailure.contains ("swrast_dri.so does not load: " + brokenLibrary.getFullPathName())) << logText;
    EXPECT_TRUE (logText.contains ("OpenGL works for the editor of Tovian Pivlo after ")) << logText;

    for (auto [bundle, size] : { std::pair { "Pivlo64", "450 x 117" }, std::pair { "Brixel64", "535 x 267" } })
    {
        const auto file = folder.getChildFile (juce::String (bundle) + ".png");
        EXPECT_TRUE (run.output.contains ("screenshot: " + file.getFullPathName() + " (" + size + ")")) << run.output;
        const auto picture = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (picture.isValid()) << file.getFullPathName();
        EXPECT_FALSE (zu::host::EditorWindow::isNoOpenGlPicture (picture)) << file.getFullPathName();
    }
}

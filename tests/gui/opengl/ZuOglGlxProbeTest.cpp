// The default driver probe against the machine's own failures: the reason it
// gives from what it checks itself, and the process's stderr left alone
// (it is the host's: libGL writes its own lines there, as it would anyway).
// Each test runs in a process of its own (ctest), so each is that process's
// first contact with the driver.
//
// This program interposes dup2 and dup3 (its own definitions come before
// libc's) to count what points fd 2 elsewhere while a probe runs.

#include "ZuOglHarness.h"
#include "ZuScopedEnv.h"
#include "gui/opengl/ZuOglDriverProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Under a sanitizer its own interceptors come first.
extern "C" int __interceptor_dup2 (int, int) __attribute__ ((weak));
extern "C" int __interceptor_dup3 (int, int, int) __attribute__ ((weak));

namespace
{
std::atomic<bool> watching { false };
std::atomic<int> redirectsOfStderr { 0 };

void noteTarget (int to)
{
    if (to == STDERR_FILENO && watching.load())
        ++redirectsOfStderr;
}
} // namespace

extern "C" int dup2 (int from, int to)
{
    noteTarget (to);
    if (__interceptor_dup2 != nullptr)
        return __interceptor_dup2 (from, to);
    static const auto next = reinterpret_cast<int (*) (int, int)> (dlsym (RTLD_NEXT, "dup2"));
    return next (from, to);
}

extern "C" int dup3 (int from, int to, int flags)
{
    noteTarget (to);
    if (__interceptor_dup3 != nullptr)
        return __interceptor_dup3 (from, to, flags);
    static const auto next = reinterpret_cast<int (*) (int, int, int)> (dlsym (RTLD_NEXT, "dup3"));
    return next (from, to, flags);
}

namespace
{
using zu::test::ScopedEnv;

/** The process's stderr goes to a file for the test (as a host's might), and
    back afterwards; what was written there can be read. */
class StderrToFile
{
public:
    StderrToFile()
    {
        std::fflush (stderr);
        m_saved = dup (STDERR_FILENO);
        const int fd = open (m_file.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2 (fd, STDERR_FILENO);
        close (fd);
    }

    ~StderrToFile()
    {
        std::fflush (stderr);
        dup2 (m_saved, STDERR_FILENO);
        close (m_saved);
    }

    juce::String read() const
    {
        std::fflush (stderr);
        return m_file.getFile().loadFileAsString();
    }

    /** The file fd 2 now points at: device and inode. */
    static std::pair<dev_t, ino_t> identify()
    {
        struct stat info
        {};
        fstat (STDERR_FILENO, &info);
        return { info.st_dev, info.st_ino };
    }

private:
    juce::TemporaryFile m_file;
    int m_saved = -1;
};

struct Case
{
    const char* name;
    const char* variable; // null: none set
    const char* value; // "<folder>" is the test's driver folder
    enum Folder
    {
        none,
        empty,
        missing,
        notALibrary
    } folder;
    bool usable;
    const char* problemStarts; // the folder replaces "<folder>"
    const char* problemEnds;
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ZuOglGlxProbeTest : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (ZuOglGlxProbeTest, SaysWhyWithoutTouchingStderr)
{
    if (! zu::test::ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    const auto& c = GetParam();
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    if (c.folder == Case::empty || c.folder == Case::notALibrary)
    {
        ASSERT_TRUE (folder.createDirectory());
    }
    if (c.folder == Case::notALibrary)
    {
        ASSERT_TRUE (folder.getChildFile ("swrast_dri.so").replaceWithText ("not a library"));
    }

    const auto folderPath = folder.getFullPathName();
    const auto fill = [&folderPath] (const char* text) { return juce::String (text).replace ("<folder>", folderPath); };
    std::optional<ScopedEnv> variable;
    if (c.variable != nullptr)
        variable.emplace (c.variable, fill (c.value).toRawUTF8());

    const StderrToFile stderrFile;
    const auto stderrBefore = StderrToFile::identify();
    redirectsOfStderr = 0;
    watching = true;
    const auto result = ZuOglDriverProbe::getDefault().probe();
    watching = false;

    EXPECT_EQ (redirectsOfStderr.load(), 0) << "fd 2 was pointed elsewhere";
    EXPECT_EQ (StderrToFile::identify(), stderrBefore);

    EXPECT_EQ (result.usable, c.usable) << result.problem;
    EXPECT_EQ (result.problem.isEmpty(), c.usable) << result.problem;
    EXPECT_TRUE (result.problem.startsWith (fill (c.problemStarts))) << result.problem;
    EXPECT_TRUE (result.problem.endsWith (fill (c.problemEnds))) << result.problem;

    // libGL's own lines reach the process's stderr as they are written.
    if (c.folder != Case::none)
    {
        EXPECT_TRUE (stderrFile.read().contains ("libGL error:")) << stderrFile.read();
    }
}

INSTANTIATE_TEST_SUITE_P (
    Machines,
    ZuOglGlxProbeTest,
    testing::Values (Case { "driver_works", nullptr, nullptr, Case::none, true, "", "" },
                     Case { "driver_folder_empty", "LIBGL_DRIVERS_PATH", "<folder>", Case::empty, false, "no OpenGL context can be made: Mesa's software driver swrast_dri.so is not in <folder> (LIBGL_DRIVERS_PATH)", "(LIBGL_DRIVERS_PATH)" },
                     Case { "driver_folder_missing", "LIBGL_DRIVERS_PATH", "<folder>", Case::missing, false, "no OpenGL context can be made: Mesa's software driver swrast_dri.so is not in <folder> (LIBGL_DRIVERS_PATH): there is no such folder", "there is no such folder" },
                     Case { "driver_not_a_library", "LIBGL_DRIVERS_PATH", "<folder>", Case::notALibrary, false, "no OpenGL context can be made: Mesa's software driver <folder>/swrast_dri.so does not load: <folder>/swrast_dri.so: ", "" },
                     Case { "indirect_refused", "LIBGL_ALWAYS_INDIRECT", "1", Case::none, false, "no OpenGL context can be made: the X server answered ", " (LIBGL_ALWAYS_INDIRECT is set: libGL asks the X server for an indirect context)" }),
    [] (const testing::TestParamInfo<Case>& param) { return std::string (param.param.name); });

// JUCE's ChildProcess, as its desktop runs gsettings (output read, then the
// process object goes), closes the read end of its pipe once: no close of
// that number after fclose has freed it, where another thread may already
// have opened a file of its own. Mended by our JUCE patch
// (cmake/juce-patches/juce_core-child-process-closes-its-pipe-once.patch).
//
// This program interposes close and fclose (its own definitions come before
// libc's): while a test watches, close counts the calls that answer EBADF,
// and fclose can open a sentinel at the number it has just freed, as another
// thread would.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

// Under a sanitizer its own interceptors come first, so that it still sees
// every descriptor close.
extern "C" int __interceptor_close (int) __attribute__ ((weak));
extern "C" int __interceptor_fclose (FILE*) __attribute__ ((weak));

namespace
{
struct Watch
{
    std::atomic<bool> on { false };
    std::atomic<bool> plantSentinel { false };
    std::atomic<int> closesAnsweringEbadf { 0 };
    std::atomic<int> sentinel { -1 }; // the number the sentinel was opened at
};

Watch& watch()
{
    static Watch w;
    return w;
}

int realClose (int fd)
{
    if (__interceptor_close != nullptr)
        return __interceptor_close (fd);
    static const auto next = reinterpret_cast<int (*) (int)> (dlsym (RTLD_NEXT, "close"));
    return next (fd);
}

int realFclose (FILE* stream)
{
    if (__interceptor_fclose != nullptr)
        return __interceptor_fclose (stream);
    static const auto next = reinterpret_cast<int (*) (FILE*)> (dlsym (RTLD_NEXT, "fclose"));
    return next (stream);
}

/** /dev/null, opened at exactly this number. */
bool openSentinelAt (int fd)
{
    const int opened = open ("/dev/null", O_RDONLY | O_CLOEXEC);
    if (opened < 0)
        return false;
    if (opened == fd)
        return true;
    const bool moved = dup2 (opened, fd) == fd;
    realClose (opened);
    return moved;
}

bool isSentinel (int fd)
{
    struct stat atNumber
    {
    }, devNull {};
    return fstat (fd, &atNumber) == 0 && stat ("/dev/null", &devNull) == 0 && S_ISCHR (atNumber.st_mode) && atNumber.st_rdev == devNull.st_rdev;
}

std::set<int> openDescriptors()
{
    std::set<int> numbers;
    if (auto* folder = opendir ("/proc/self/fd"))
    {
        const int own = dirfd (folder);
        while (const auto* entry = readdir (folder))
            if (entry->d_name[0] != '.')
                if (const int fd = std::atoi (entry->d_name); fd != own)
                    numbers.insert (fd);
        closedir (folder);
    }
    return numbers;
}
} // namespace

extern "C" int close (int fd)
{
    const int result = realClose (fd);
    if (result != 0 && errno == EBADF && watch().on.load())
        ++watch().closesAnsweringEbadf;
    return result;
}

extern "C" int fclose (FILE* stream)
{
    const int fd = stream != nullptr ? fileno (stream) : -1;
    const int result = realFclose (stream);
    auto& w = watch();
    if (w.on.load() && w.plantSentinel.load() && fd >= 0 && w.sentinel.load() < 0 && openSentinelAt (fd))
        w.sentinel = fd;
    return result;
}

namespace
{
struct Case
{
    const char* name;
    bool readOutput; // as the desktop does: fdopen'd and read to its end
    bool plantSentinel;
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ZuChildProcessPipeTest : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (ZuChildProcessPipeTest, ClosesItsPipeOnceAndNothingElse)
{
    const auto& c = GetParam();
    auto& w = watch();
    const auto before = openDescriptors();

    {
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray { "/bin/echo", "Adwaita" }, juce::ChildProcess::wantStdOut));
        ASSERT_TRUE (process.waitForProcessToFinish (10000));
        if (c.readOutput)
        {
            EXPECT_EQ (process.readAllProcessOutput(), "Adwaita\n");
        }

        w.closesAnsweringEbadf = 0;
        w.sentinel = -1;
        w.plantSentinel = c.plantSentinel;
        w.on = true;
    }
    w.on = false;

    EXPECT_EQ (w.closesAnsweringEbadf.load(), 0) << "a descriptor closed that was not open";

    auto expected = before;
    if (const int sentinel = w.sentinel.load(); sentinel >= 0)
    {
        EXPECT_TRUE (isSentinel (sentinel)) << "the file another thread opened at " << sentinel << " was closed under it";
        expected.insert (sentinel);
    }
    else
    {
        EXPECT_FALSE (c.plantSentinel && c.readOutput) << "the pipe was never fclosed";
    }
    EXPECT_EQ (openDescriptors(), expected) << "the pipe is closed, nothing else";

    if (const int sentinel = w.sentinel.load(); sentinel >= 0 && isSentinel (sentinel))
        realClose (sentinel);
}

INSTANTIATE_TEST_SUITE_P (Uses,
                          ZuChildProcessPipeTest,
                          testing::Values (Case { "output_read", true, false },
                                           Case { "output_read_number_taken_meanwhile", true, true },
                                           Case { "output_not_read", false, false }),
                          [] (const testing::TestParamInfo<Case>& param) { return std::string (param.param.name); });

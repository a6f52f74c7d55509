/*
 * Opens a target string with a separate program, either the one named by the ZU_LAUNCH_COMMAND
 * environment variable or xdg-open, and returns whether that program was started.
 * openWithDefaultApplication first checks a process-wide capture hook, which replaces launching
 * entirely while set. Otherwise it resolves the program to a full path and forks it off fully
 * detached. setLaunchCapture swaps that hook under the same mutex that openWithDefaultApplication
 * reads it under.
 */
#include "zu_platform/ZuLauncher.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zu::platform
{
namespace
{
// A function-local static is constructed on first call, so the mutex exists even if it is used
// during static initialisation.
std::mutex& captureLock()
{
    static std::mutex lock;
    return lock;
}

// The capture hook: empty means launch for real. Read or changed only while captureLock() is held.
std::function<bool (const std::string&)>& capture()
{
    static std::function<bool (const std::string&)> fn;
    return fn;
}

bool isExecutableFile (const std::string& path)
{
    struct stat info
    {};
    // S_ISREG is needed because a directory can also pass the X_OK check.
    return ::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode) && ::access (path.c_str(), X_OK) == 0;
}

/** The program's full path: as given when it holds a "/", else the first
    executable of that name on $PATH; empty when there is none. Resolved
    before forking, where only async-signal-safe calls may follow. */
std::string resolveProgram (const std::string& program)
{
    if (program.find ('/') != std::string::npos)
        return isExecutableFile (program) ? program : std::string();

    const char* path = std::getenv ("PATH");
    // Fallback search list when PATH is unset.
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // Uses <= so the entry after the last ':' is tried too, e.g. "a:" tries "a", then the empty
    // entry at start 2, and stops at start 3.
    while (start <= folders.size())
    {
        const auto end = std::min (folders.find (':', start), folders.size());
        const auto folder = folders.substr (start, end - start);
        // An empty PATH entry means the current directory.
        const auto candidate = (folder.empty() ? std::string (".") : folder) + "/" + program;
        if (isExecutableFile (candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

/** Forks twice so that the application is adopted by init (nothing to
    reap later) and reports through a close-on-exec pipe whether exec worked. */
bool startDetached (const std::string& programPath, const std::string& argument)
{
    // argv points into the caller's strings, which outlive execv here.
    std::vector<char*> argv { const_cast<char*> (programPath.c_str()), const_cast<char*> (argument.c_str()), nullptr };

    // Both descriptors are close-on-exec; dup2 onto 0, 1 and 2 gives copies without that flag, so
    // only the /dev/null copies reach the program.
    int devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    int report[2];
    if (devNull < 0 || ::pipe2 (report, O_CLOEXEC) != 0)
    {
        if (devNull >= 0)
            ::close (devNull);
        return false;
    }

    const pid_t child = ::fork();
    if (child == 0)
    {
        // The intermediate child exits at once, so the grandchild is reparented and the parent has
        // only one child to reap.
        const pid_t grandChild = ::fork();
        if (grandChild != 0)
        {
            if (grandChild < 0)
            {
                // A failed second fork is reported through the pipe like a failed exec.
                const int error = errno;
                [[maybe_unused]] auto written = ::write (report[1], &error, sizeof (error));
            }
            ::_exit (0);
        }

        ::setsid();
        ::dup2 (devNull, STDIN_FILENO);
        ::dup2 (devNull, STDOUT_FILENO);
        ::dup2 (devNull, STDERR_FILENO);
        ::execv (argv[0], argv.data());

        // execv only returns on failure; its errno goes to the parent, and _exit skips the
        // parent's atexit handlers and stdio buffers.
        const int error = errno;
        [[maybe_unused]] auto written = ::write (report[1], &error, sizeof (error));
        ::_exit (127);
    }

    ::close (report[1]);
    ::close (devNull);

    bool started = false;
    if (child > 0)
    {
        int status = 0;
        // Reaping the intermediate child, retried on EINTR, also guarantees its write end is
        // closed before reading.
        while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
        {}

        // Nothing to read once exec closed the last writer: the program runs.
        int error = 0;
        ssize_t got;
        while ((got = ::read (report[0], &error, sizeof (error))) < 0 && errno == EINTR)
        {}
        // Zero means every write end closed with nothing sent, i.e. exec succeeded. Received bytes
        // or a read error mean failure.
        started = got == 0;
    }

    ::close (report[0]);
    return started;
}
} // namespace

bool openWithDefaultApplication (const std::string& target)
{
    if (target.empty())
        return false;

    {
        // The hook runs with the lock held, so setLaunchCapture waits until it returns.
        std::lock_guard<std::mutex> sl (captureLock());
        if (capture())
            return capture() (target);
    }

    // An empty value counts as unset.
    const char* command = std::getenv ("ZU_LAUNCH_COMMAND");
    const auto program = resolveProgram (command != nullptr && *command != 0 ? command : "xdg-open");
    return ! program.empty() && startDetached (program, target);
}

std::function<bool (const std::string&)> setLaunchCapture (std::function<bool (const std::string&)> fn)
{
    std::lock_guard<std::mutex> sl (captureLock());
    auto previous = std::move (capture());
    capture() = std::move (fn);
    // Returning the old hook lets a caller restore it later.
    return previous;
}

} // namespace zu::platform

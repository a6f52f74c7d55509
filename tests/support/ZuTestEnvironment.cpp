#include "ZuTestEnvironment.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace zu::test
{
namespace
{
std::string& root()
{
    static std::string path;
    return path;
}

void removeRoot()
{
    if (! root().empty() && std::getenv ("ZU_KEEP_TEST_HOME") == nullptr)
    {
        std::error_code ignored;
        std::filesystem::remove_all (root(), ignored);
    }
}

void setFolder (const char* variable, const std::string& path)
{
    std::filesystem::create_directories (path);
    ::setenv (variable, path.c_str(), 1);
}
} // namespace

void setUpTemporaryHome()
{
    if (! root().empty())
        return;

    std::string pattern = (std::filesystem::temp_directory_path() / "zu-test-XXXXXX").string();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a temporary home");

    root() = pattern;
    setFolder ("HOME", root() + "/home");
    setFolder ("XDG_CONFIG_HOME", root() + "/home/.config");
    setFolder ("XDG_DATA_HOME", root() + "/home/.local/share");
    setFolder ("XDG_CACHE_HOME", root() + "/home/.cache");
    setFolder ("XDG_DOCUMENTS_DIR", root() + "/home/Documents");
    setFolder ("XDG_CONFIG_DIRS", root() + "/etc-xdg");
    setFolder ("ZU_COMMON_FILES_DIR", root() + "/common-files");

    // No test opens a browser or reaches past the loopback interface: a launch
    // that no capture takes runs "true", and the maker's web service is a
    // closed loopback port unless a test starts a server of its own.
    ::setenv ("ZU_LAUNCH_COMMAND", "true", 1);
    ::setenv ("ZU_WEB_SERVICE_URL", "http://127.0.0.1:1/", 1);
    ::unsetenv ("http_proxy");
    ::unsetenv ("HTTP_PROXY");
    std::atexit (removeRoot);
}

const std::string& temporaryRoot() { return root(); }

std::string makeTemporaryFolder (const std::string& prefix)
{
    static std::atomic<int> counter { 0 };
    auto path = root() + "/" + prefix + "-" + std::to_string (::getpid()) + "-" + std::to_string (counter++);
    std::filesystem::create_directories (path);
    return path;
}

} // namespace zu::test

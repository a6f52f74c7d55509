// What loading a bundle costs a host that scans plug-ins by loading them: the
// time of dlopen and the growth of the resident set, each measured in a fresh
// process (this program run again with --load-once), for both bundles and for
// the FFT plan pools alone (a module of nothing else). Other bundles, e.g.
// builds without the pools, can be named on the command line instead.

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace
{
long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return resident * sysconf (_SC_PAGESIZE);
}

/** In the child: load the library once and print "<nanoseconds> <bytes>". */
int loadOnce (const char* path)
{
    const long before = residentBytes();
    const auto start = std::chrono::steady_clock::now();
    void* handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    const auto end = std::chrono::steady_clock::now();
    if (handle == nullptr)
    {
        std::fprintf (stderr, "%s\n", dlerror());
        return 1;
    }
    std::printf ("%lld %ld\n", (long long) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count(), residentBytes() - before);
    return 0;
}

struct Load
{
    double seconds;
    double residentMiB;
};

/** Runs this program with --load-once in a new process and reads its answer. */
Load loadInChild (const std::string& path)
{
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        throw std::runtime_error ("pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);

    std::string self = "/proc/self/exe", flag = "--load-once", library = path;
    char* args[] = { self.data(), flag.data(), library.data(), nullptr };
    pid_t child = 0;
    const int spawned = posix_spawn (&child, "/proc/self/exe", &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy (&actions);
    close (pipeEnds[1]);
    if (spawned != 0)
    {
        close (pipeEnds[0]);
        throw std::runtime_error ("posix_spawn");
    }

    char answer[128] = {};
    const auto length = read (pipeEnds[0], answer, sizeof (answer) - 1);
    close (pipeEnds[0]);
    int status = 0;
    waitpid (child, &status, 0);

    long long nanoseconds = 0;
    long bytes = 0;
    if (length <= 0 || ! WIFEXITED (status) || WEXITSTATUS (status) != 0 || std::sscanf (answer, "%lld %ld", &nanoseconds, &bytes) != 2)
        throw std::runtime_error ("could not load " + path);

    return { (double) nanoseconds * 1.0e-9, (double) bytes / (1024.0 * 1024.0) };
}

void registerLoad (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    const std::string name = "BundleLoad/" + (slash == std::string::npos ? path : path.substr (slash + 1));

    benchmark::RegisterBenchmark (name.c_str(), [path] (benchmark::State& state) {
        double resident = 0.0;
        for (auto _ : state)
        {
            const auto load = loadInChild (path);
            state.SetIterationTime (load.seconds);
            resident += load.residentMiB;
        }
        state.counters["resident_MiB"] = benchmark::Counter (resident, benchmark::Counter::kAvgIterations);
    })->UseManualTime()
        ->Iterations (10)
        ->Unit (benchmark::kMillisecond);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 3 && std::strcmp (argv[1], "--load-once") == 0)
        return loadOnce (argv[2]);

    benchmark::Initialize (&argc, argv);

    std::vector<std::string> libraries (argv + 1, argv + argc);
    if (libraries.empty())
        libraries = { ZU_PIVLO_BUNDLE, ZU_BRIXEL_BUNDLE, ZU_FFT_POOLS_MODULE };
    for (const auto& library : libraries)
        registerLoad (library);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include <chrono>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace zu::test
{

/** A time limit only a real fault reaches, even on a busy two-core machine
    under ThreadSanitizer. */
constexpr int defaultWaitMs = 20000;

/** Polls until the condition holds (for work another thread finishes);
    false when the time limit passes first. Never a fixed sleep.

    Threads: any (no JUCE: plain suites use it too). */
template <typename Condition>
bool waitUntil (Condition condition, int timeoutMs = defaultWaitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

//==============================================================================
// What a test sees of another thread of its process from outside, so that a
// test of "this call waits" waits until the caller is seen waiting instead of
// sleeping for a while and hoping it got there (Linux: /proc and the
// thread's CPU clock). Threads: any.

/** The calling thread's kernel id, for isBlockedOnFutex. */
inline pid_t currentThreadId() noexcept
{
    return ::gettid();
}

/** Whether the thread (a kernel id of this process) sleeps in the kernel on
    a futex: blocked on a lock, a condition or an event. A thread that sleeps
    for a time or runs is not. */
inline bool isBlockedOnFutex (pid_t thread)
{
    const auto folder = "/proc/self/task/" + std::to_string (thread);

    std::string stat;
    std::getline (std::ifstream (folder + "/stat"), stat);
    const auto nameEnd = stat.rfind (')'); // the state follows the name, which may hold anything
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 2] != 'S')
        return false;

    // "running" while it runs, else the number of the system call it sleeps in.
    long number = -1;
    std::ifstream (folder + "/syscall") >> number;
    return number == SYS_futex;
}

/** The CPU time the thread has used so far, in milliseconds (-1 when it
    cannot be read): a thread that spins while it waits shows its waiting
    as CPU time used without returning. */
inline double cpuMilliseconds (pthread_t thread) noexcept
{
    clockid_t clock {};
    timespec time {};
    if (::pthread_getcpuclockid (thread, &clock) != 0 || ::clock_gettime (clock, &time) != 0)
        return -1.0;
    return (double) time.tv_sec * 1000.0 + (double) time.tv_nsec * 1.0e-6;
}

/** CPU time a spinning waiter uses without returning before a test takes it
    as waiting: far more than the calls these tests make need when they do
    not wait. */
constexpr double spinningCpuMs = 20.0;

} // namespace zu::test

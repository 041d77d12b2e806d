// The leak check of a test process built with the address sanitizer, run at exit once no other
// thread is still ending.
//
// The sanitizer checks for leaks as the last step of exit: it stops every thread and scans its
// stack and thread-local storage. Qt's threads are detached. The destructors of Qt's global
// objects (the D-Bus connection's thread, the system proxy lookup's) stop their thread and wait
// until it says it has finished, and the thread then goes on tearing itself down. On a loaded
// machine the check can stop such a thread halfway through its end, and the checker crashes
// ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error"): the test program
// fails though every test passed. The handler here is registered before any of those
// destructors, so it runs after them, and checks for leaks once every other thread is asleep and
// used no processor time between two looks. A thread that is still ending is running, or it is
// gone from the process by then.

#if defined(__SANITIZE_ADDRESS__)

#include "platform/tests/proc_stat.h"

#include <sanitizer/lsan_interface.h>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

// A named namespace: the test programs compile their sources in batches.
namespace platform::testing::exit_leak_check {

// Every thread of the process but the calling one that has not ended, with its stat line.
std::map<long, ProcStat> otherThreads()
{
    std::map<long, ProcStat> tasks;
    const long self = ::syscall(SYS_gettid);
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return tasks;
    while (const dirent* entry = ::readdir(dir)) {
        const long tid = std::strtol(entry->d_name, nullptr, 10);
        if (tid <= 0 || tid == self)
            continue;
        const auto stat = readProcStat("/proc/self/task/" + std::string(entry->d_name) + "/stat");
        if (stat && !stat->ended())
            tasks[tid] = *stat;
    }
    ::closedir(dir);
    return tasks;
}

bool allAsleep(const std::map<long, ProcStat>& tasks)
{
    for (const auto& [tid, task] : tasks)
        if (task.state != 'S')
            return false;
    return true;
}

void checkLeaksOnceThreadsHaveEnded()
{
    // Bounded: a thread that never settles (one busy for good) leaves the check as it was.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::map<long, ProcStat> before = otherThreads();
    while (std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::map<long, ProcStat> now = otherThreads();
        if (now == before && allAsleep(now))
            break;
        before = std::move(now);
    }
    __lsan_do_leak_check();   // the sanitizer's own check at the end of exit is then left out
}

[[maybe_unused]] const bool kRegistered = std::atexit(checkLeaksOnceThreadsHaveEnded) == 0;

} // namespace platform::testing::exit_leak_check

#endif

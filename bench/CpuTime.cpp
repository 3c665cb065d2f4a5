// The CPU time another process has used so far, in nanoseconds, threads that have ended
// included: /proc's per-thread figures lose an ended thread, and utime + stime count whole
// clock ticks only.
//
//     bench_cpu_time PID
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    const pid_t pid = argc == 2 ? static_cast<pid_t>(std::atol(argv[1])) : 0;
    clockid_t clock{};
    timespec used{};
    if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        std::fprintf(stderr, "usage: bench_cpu_time PID (of a running process)\n");
        return EXIT_FAILURE;
    }
    std::printf("%lld\n", static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    return EXIT_SUCCESS;
}

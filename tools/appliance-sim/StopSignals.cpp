/*
 * Turns SIGTERM, SIGINT and SIGHUP into a process-wide flag. The constructor installs the
 * handlers, blocks the three signals, and keeps the previous mask with them removed as the wait
 * mask. Every wait then passes that mask to ppoll, so these signals are delivered only while the
 * process waits, and the flag is read right after.
 */
#include "StopSignals.h"

#include <poll.h>

#include <cerrno>
#include <csignal>

namespace sim {
namespace {

// volatile sig_atomic_t is the type a signal handler may set and the main flow may read without a
// data race.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}

}  // namespace

StopSignals::StopSignals() {
    sigset_t stopSet;
    sigemptyset(&stopSet);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&stopSet, signal);
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    // The mask in force before blocking is saved into waitMask_, and the three are then removed,
    // so waiting with it unblocks exactly these signals and leaves the rest as they were.
    sigprocmask(SIG_BLOCK, &stopSet, &waitMask_);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigdelset(&waitMask_, signal);
    }
}

bool StopSignals::StopRequested() const {
    return stopRequested != 0;
}

bool StopSignals::Sleep(std::chrono::milliseconds duration) const {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!StopRequested()) {
        // Recomputed after every wake, so a wake that is not a stop resumes sleeping for the
        // remainder; for example 1500 ms left becomes a timeout of 1 s and 500000000 ns.
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero()) {
            return true;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>((left - seconds).count())};
        // With no descriptors, ppoll is a sleep that a stop signal can end early.
        ppoll(nullptr, 0, &timeout, &waitMask_);
    }
    return false;
}

}  // namespace sim

/*
 * A thread wakes once per patience and aborts the process if the progress count has not moved
 * since its last wake. The destructor sets stop_ under the mutex and notifies, so the wait ends at
 * once before the join.
 */
#include "HangWatchdog.h"

#include <cstdio>
#include <cstdlib>

HangWatchdog::HangWatchdog(std::chrono::seconds patience)
    : patience_(patience), thread_([this] { Watch(); }) {}

HangWatchdog::~HangWatchdog() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_one();
    thread_.join();
}

void HangWatchdog::Watch() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = progress_;
    // The wait returns true only once stop_ is set; a timeout returns false and triggers the
    // check.
    while (!stopped_.wait_for(lock, patience_, [this] { return stop_; })) {
        const std::uint64_t now = progress_;
        if (now == seen) {
            std::fprintf(stderr, "no progress for %lld s: the listener is deadlocked\n",
                         static_cast<long long>(patience_.count()));
            std::abort();
        }
        seen = now;
    }
}

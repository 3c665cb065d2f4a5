#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "net/UdpListener.h"

// Stands in for the GUI thread's event loop: posted callables wait in a queue until the test
// thread runs them.
class OwnerLoop {
public:
    static constexpr std::chrono::seconds kPatience{30};  // only there to end a hang

    net::Poster Poster();

    // Runs callables as they come until done() holds; false when patience ran out.
    bool RunUntil(const std::function<bool()>& done);
    // Waits, running nothing, until a callable is queued.
    bool WaitForPosted();
    // Runs what is queued now.
    void RunQueued();
    // Serial number of the callable running now, counted from 1.
    int CurrentCallable() const { return current_; }

private:
    // The caller holds the lock.
    std::function<void()> TakeLocked();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
    int current_ = 0;
};

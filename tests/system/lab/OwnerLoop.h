#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "net/UdpListener.h"

// The lab client's owner thread: runs what the listener posts, in order, on the main thread.
class OwnerLoop {
public:
    net::Poster Poster();
    // Runs posted tasks until `done` holds or the deadline passes; returns `done()`.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::steady_clock::time_point deadline);

private:
    void Post(std::function<void()> task);

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

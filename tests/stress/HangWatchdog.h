#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Ends the process with a message when the progress count has stood still for the whole
// patience: a deadlocked listener would otherwise hang the run without saying where.
class HangWatchdog {
public:
    explicit HangWatchdog(std::chrono::seconds patience);
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

    void Progress() { ++progress_; }

private:
    void Watch();

    const std::chrono::seconds patience_;
    std::atomic<std::uint64_t> progress_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

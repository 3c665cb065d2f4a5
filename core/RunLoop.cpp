/*
 * A single-threaded loop that other threads feed through posters, with timers used only on the
 * owner thread. The shared state lives behind a shared_ptr, so a poster kept elsewhere stays valid
 * after the loop is destroyed; the destructor marks it gone and drops pending work, and later
 * posts are ignored. RunUntil repeatedly finds the earliest due timer, then waits on the condition
 * variable for work, a quit, that timer's time or the deadline, and runs one item outside the
 * lock.
 */
#include "core/RunLoop.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace core {

using Clock = std::chrono::steady_clock;

// Shared with the posters, which may outlive the loop.
struct RunLoop::Shared {
    // Guards work, quit and gone; timers is touched only by the owner thread and is not guarded.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    bool quit = false;
    bool gone = false;
    // Owner thread only.
    std::vector<LoopTimer*> timers;
};

class RunLoop::LoopTimer : public Timer {
public:
    LoopTimer(Shared& shared, std::function<void()> fire)
        : shared_(shared), fire_(std::move(fire)) {
        // Each timer registers itself and its destructor removes it, so the scan in RunUntil only
        // sees live timers.
        shared_.timers.push_back(this);
    }
    ~LoopTimer() override { std::erase(shared_.timers, this); }
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    // Starting again replaces the due time, counted from now.
    void Start(std::chrono::milliseconds interval) override { due_ = Clock::now() + interval; }
    void Stop() override { due_.reset(); }
    bool IsActive() const override { return due_.has_value(); }

    std::optional<Clock::time_point> Due() const { return due_; }
    void Fire() {
        // Cleared before the callback, so fire_ can Start the timer again and leave it active.
        due_.reset();
        fire_();
    }

private:
    Shared& shared_;
    const std::function<void()> fire_;
    std::optional<Clock::time_point> due_;
};

RunLoop::RunLoop() : shared_(std::make_shared<Shared>()) {}

RunLoop::~RunLoop() {
    const std::lock_guard lock(shared_->mutex);
    shared_->gone = true;
    shared_->work.clear();
}

net::Poster RunLoop::Poster() {
    // The lambda holds its own copy of the shared_ptr, which keeps Shared alive for posts made
    // after the loop is gone.
    return [shared = shared_](std::function<void()> work) {
        const std::lock_guard lock(shared->mutex);
        if (!shared->gone) {
            shared->work.push_back(std::move(work));
            shared->wake.notify_one();
        }
    };
}

void RunLoop::Quit() {
    const std::lock_guard lock(shared_->mutex);
    // The flag stays set until a RunUntil sees it, so a Quit with no loop running makes the next
    // RunUntil return at once.
    shared_->quit = true;
    shared_->wake.notify_one();
}

std::unique_ptr<Timer> RunLoop::MakeTimer(std::function<void()> fire) {
    return std::make_unique<LoopTimer>(*shared_, std::move(fire));
}

void RunLoop::RunUntil(Clock::time_point deadline) {
    for (;;) {
        // The earliest due timer, fired before any later work: a zero-interval timer started by
        // a piece of work runs before the work handed over after it.
        LoopTimer* next = nullptr;
        // A linear scan; with the strict <, two timers due at the same instant fire in
        // registration order.
        for (LoopTimer* timer : shared_->timers) {
            if (timer->Due() && (next == nullptr || *timer->Due() < *next->Due())) {
                next = timer;
            }
        }
        const Clock::time_point wakeAt =
            next != nullptr ? std::min(*next->Due(), deadline) : deadline;
        std::function<void()> work;
        {
            std::unique_lock lock(shared_->mutex);
            // Returns early on a quit or queued work; otherwise it wakes at wakeAt.
            shared_->wake.wait_until(lock, wakeAt,
                                     [this] { return shared_->quit || !shared_->work.empty(); });
            // A quit wins over both due timers and queued work. Clearing the flag lets the next
            // call run.
            if (shared_->quit) {
                shared_->quit = false;
                return;
            }
            // A due timer is served before queued work, so a timer due now fires before work that
            // is already waiting.
            if (next != nullptr && *next->Due() <= Clock::now()) {
                // Fired below, outside the lock.
            } else if (!shared_->work.empty()) {
                work = std::move(shared_->work.front());
                shared_->work.pop_front();
            } else if (Clock::now() >= deadline) {
                return;
            } else {
                // Reached only when the wait returns early with nothing to do; the loop then
                // rescans the timers.
                continue;
            }
        }
        // Runs outside the lock, so the work can post more work or call Quit without blocking on
        // the mutex.
        if (work) {
            work();
        } else {
            next->Fire();
        }
    }
}

}  // namespace core

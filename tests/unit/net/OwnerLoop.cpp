/*
 * Queues callables posted from any thread and runs them on the thread that calls RunUntil or
 * RunQueued. Every access to the queue happens under mutex_, but each callable runs with the lock
 * released, so it may post again. current_ numbers the callables in the order they are taken.
 */
#include "OwnerLoop.h"

#include <utility>

net::Poster OwnerLoop::Poster() {
    // The poster captures this, so the loop must outlive every use of it.
    return [this](std::function<void()> callable) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(callable));
        }
        posted_.notify_one();
    };
}

bool OwnerLoop::RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        std::unique_lock lock(mutex_);
        // The deadline is fixed once, before the first callable runs, so patience covers the whole
        // run and not each wait.
        if (!posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
            return false;
        }
        const auto callable = TakeLocked();
        // Unlocking first lets the callable post without deadlocking on mutex_.
        lock.unlock();
        callable();
    }
    return true;
}

bool OwnerLoop::WaitForPosted() {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, kPatience, [this] { return !queue_.empty(); });
}

void OwnerLoop::RunQueued() {
    std::unique_lock lock(mutex_);
    // The count is taken once at the start: with 2 queued, a third posted by the first one waits
    // for the next call.
    for (auto count = queue_.size(); count > 0; --count) {
        const auto callable = TakeLocked();
        lock.unlock();
        callable();
        lock.lock();
    }
}

std::function<void()> OwnerLoop::TakeLocked() {
    auto callable = std::move(queue_.front());
    queue_.pop_front();
    // Counting here makes the first callable taken number 1.
    ++current_;
    return callable;
}

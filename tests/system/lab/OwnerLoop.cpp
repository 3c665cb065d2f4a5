/*
 * Hands tasks from the listener's thread to the thread calling RunUntil through a mutex-guarded
 * queue and a condition variable; tasks run in posting order, one at a time, outside the lock.
 */
#include "OwnerLoop.h"

#include <utility>

net::Poster OwnerLoop::Poster() {
    return [this](std::function<void()> task) { Post(std::move(task)); };
}

void OwnerLoop::Post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

bool OwnerLoop::RunUntil(const std::function<bool()>& done,
                         std::chrono::steady_clock::time_point deadline) {
    while (!done()) {
        std::unique_lock lock(mutex_);
        // Queued tasks still run after the deadline, because the predicate holds at once; only an
        // empty queue at the deadline ends the wait.
        if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) {
            return done();
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
    }
    return true;
}

#include "net/DeliveryMailbox.h"

#include <utility>

namespace net {

DeliveryMailbox::DeliveryMailbox(Poster post, Handler handler)
    : post_(std::move(post)), handler_(std::move(handler)) {}

bool DeliveryMailbox::StopRequested() const {
    const std::lock_guard lock(mutex_);
    return stop_;
}

bool DeliveryMailbox::Queue(std::string_view bytes, const sock::Received& datagram) {
    std::unique_lock lock(mutex_);
    while (!stop_ && !queue_.Push(bytes, datagram)) {
        // Full: what is queued must be on its way to the owner thread before this waits for it.
        const std::uint64_t freed = freed_;
        HandOverLocked(lock);
        room_.wait(lock, [&] { return stop_ || freed_ != freed; });
    }
    return !stop_;
}

void DeliveryMailbox::HandOver() {
    std::unique_lock lock(mutex_);
    HandOverLocked(lock);
}

void DeliveryMailbox::HandOverLocked(std::unique_lock<std::mutex>& lock) {
    if (stop_ || queue_.Empty()) {
        return;
    }
    const bool post = !std::exchange(servicePosted_, true);
    lock.unlock();
    // A burst in progress on the owner thread may take it before any posted call arrives.
    queued_.notify_one();
    if (post) {
        PostService();
    }
    lock.lock();
}

bool DeliveryMailbox::PostService() {
    try {
        post_([self = shared_from_this()] { self->ServiceBurst(); });
        return true;
    } catch (...) {
        const std::lock_guard lock(mutex_);
        servicePosted_ = false;
        return false;
    }
}

void DeliveryMailbox::Stop() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    room_.notify_one();
    if (servicePosted_ && !handling_ && !queue_.Empty()) {
        HandleOldest(lock);
    }
}

void DeliveryMailbox::ServiceBurst() {
    const auto deadline = std::chrono::steady_clock::now() + kBurstBudget;
    const auto next = [this] { return !queue_.Empty() || stop_; };
    std::unique_lock lock(mutex_);
    while (queued_.wait_for(lock, kBurstGap, next) && !stop_) {
        HandleOldest(lock);
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
    // What is still queued when the budget is spent goes to a fresh call at the back of the
    // queue, so that what the owner's event loop has queued meanwhile runs first.
    servicePosted_ = !queue_.Empty() && !stop_;
    if (servicePosted_) {
        lock.unlock();
        PostService();
    }
}

void DeliveryMailbox::HandleOldest(std::unique_lock<std::mutex>& lock) {
    const DatagramRing::Entry oldest = queue_.Front();
    handling_ = true;
    lock.unlock();
    try {
        handler_(oldest.bytes, oldest.datagram);
    } catch (...) {
        // Whatever went wrong, only this datagram is lost.
    }
    lock.lock();
    handling_ = false;
    queue_.Pop();
    ++freed_;
    room_.notify_one();
}

}  // namespace net

#include "net/DeliveryMailbox.h"

#include <utility>

namespace net {

DeliveryMailbox::DeliveryMailbox(Poster post) : post_(std::move(post)) {}

bool DeliveryMailbox::StopRequested() const {
    const std::lock_guard lock(mutex_);
    return stop_;
}

void DeliveryMailbox::Deliver(const std::function<void()>& delivery) {
    std::unique_lock lock(mutex_);
    if (stop_) {
        return;
    }
    pending_ = &delivery;
    done_ = false;
    const bool post = !std::exchange(servicePosted_, true);
    lock.unlock();
    // A burst in progress on the owner thread may take it before any posted call arrives.
    handedOver_.notify_one();
    const bool posted = !post || PostService();
    lock.lock();
    if (!posted && pending_ == &delivery) {
        pending_ = nullptr;
        return;
    }
    finished_.wait(lock, [this] { return done_; });
    // The handler's error ends here, unreported.
    error_ = nullptr;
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

void DeliveryMailbox::ReceiverEnded() {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    handedOver_.notify_one();
}

void DeliveryMailbox::RequestStop() {
    const std::lock_guard lock(mutex_);
    stop_ = true;
}

void DeliveryMailbox::ServiceUntilReceiverEnded() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handedOver_.wait(lock, [this] { return pending_ != nullptr || ended_; });
        if (pending_ == nullptr) {
            return;
        }
        RunPending(lock);
    }
}

void DeliveryMailbox::ServiceBurst() {
    const auto deadline = std::chrono::steady_clock::now() + kBurstBudget;
    std::unique_lock lock(mutex_);
    while (pending_ != nullptr) {
        RunPending(lock);
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        handedOver_.wait_for(lock, kBurstGap,
                             [this] { return pending_ != nullptr || stop_ || ended_; });
    }
    // A delivery still waiting when the budget is spent goes to a fresh call at the back of the
    // queue, so that what the owner's event loop has queued meanwhile runs first.
    servicePosted_ = pending_ != nullptr && !stop_;
    if (servicePosted_) {
        lock.unlock();
        PostService();
    }
}

void DeliveryMailbox::RunPending(std::unique_lock<std::mutex>& lock) {
    const std::function<void()>* delivery = std::exchange(pending_, nullptr);
    lock.unlock();
    std::exception_ptr error;
    try {
        (*delivery)();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    error_ = error;
    done_ = true;
    finished_.notify_one();
}

}  // namespace net

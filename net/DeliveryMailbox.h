#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "net/UdpListener.h"

namespace net {

// Carries one delivery at a time from the receive thread to the owner thread and waits for it
// to run there; the stop request travels the other way under the same lock, so a delivery is
// either handed over before the stop or not at all. Posted callables share ownership of the
// mailbox: one that runs late finds it empty and does nothing, listener alive or not.
class DeliveryMailbox : public std::enable_shared_from_this<DeliveryMailbox> {
public:
    // After a delivery (a run of datagrams) the owner thread waits this long for the next one
    // before it returns to its event loop, and keeps going for at most the budget, so a burst
    // costs a repaint every budget rather than one per run. Measured with the window shown: 5-16
    // repaints for a burst of 10,000 replies at 7-23 us per reply, 10-58 for 50,000 at 6-19 us.
    static constexpr std::chrono::microseconds kBurstGap{1000};
    static constexpr std::chrono::milliseconds kBurstBudget{25};

    explicit DeliveryMailbox(Poster post);

    // Receive thread.
    bool StopRequested() const;
    // Returns once the delivery has run on the owner thread; its exception is discarded here.
    // Does nothing once a stop has been requested.
    void Deliver(const std::function<void()>& delivery);
    void ReceiverEnded();

    // Owner thread.
    void RequestStop();
    // Runs every delivery handed over until the receive thread has ended.
    void ServiceUntilReceiverEnded();

private:
    void ServiceBurst();
    // False when the poster failed.
    bool PostService();
    void RunPending(std::unique_lock<std::mutex>& lock);

    const Poster post_;
    mutable std::mutex mutex_;
    std::condition_variable handedOver_;
    std::condition_variable finished_;
    const std::function<void()>* pending_ = nullptr;
    bool done_ = false;
    // At most one service call waits in the owner's event queue: one per datagram would, in a
    // flood, run burst after burst back to back and starve the owner's timers and paints.
    bool servicePosted_ = false;
    std::exception_ptr error_;
    bool stop_ = false;
    bool ended_ = false;
};

}  // namespace net

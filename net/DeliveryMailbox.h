#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "net/DatagramRing.h"
#include "net/SocketApi.h"
#include "net/UdpListener.h"

namespace net {

// Carries datagrams from the receive thread to the owner thread through a bounded queue, so the
// receive thread goes on reading while the owner thread handles what came before (and repaints);
// it stops reading only while the queue is full, and the socket's own buffer then takes what
// comes. The stop request travels under the same lock, so a datagram is either queued before the
// stop or not at all. Posted callables share ownership of the mailbox: one that runs late finds
// it stopped and does nothing, listener alive or not.
class DeliveryMailbox : public std::enable_shared_from_this<DeliveryMailbox> {
public:
    // Runs on the owner thread, one datagram at a time; the bytes are valid during the call only.
    using Handler = std::function<void(std::string_view bytes, const sock::Received& datagram)>;

    // Once the queue is empty the owner thread waits this long for the next datagram before it
    // returns to its event loop, and keeps going for at most the budget, so a burst costs a
    // repaint every budget rather than one per run read. Measured with the window shown, on a
    // loaded machine: 9-35 repaints for a burst of 10,000 replies at 14-69 us per reply, 21-231
    // for 50,000 at 13-42 us, none lost.
    static constexpr std::chrono::microseconds kBurstGap{1000};
    static constexpr std::chrono::milliseconds kBurstBudget{25};
    // What may be read ahead of the handler. A discovery reply is about 120 bytes, kept in 136,
    // so a whole burst of 50,000 (6.5 MiB) fits even while the owner thread handles none of it,
    // and the socket's buffer (at most net.core.rmem_max without privileges, 4 MiB where this
    // was measured) comes on top. Full-size datagrams fill it with about 1,000.
    static constexpr std::size_t kReadAheadBytes = 8 * 1024 * 1024;

    DeliveryMailbox(Poster post, Handler handler);

    // Receive thread.
    bool StopRequested() const;
    // Keeps a copy of the datagram for the owner thread, first waiting while the queue is full;
    // false, keeping nothing, once a stop has been requested.
    bool Queue(std::string_view bytes, const sock::Received& datagram);
    // Has the owner thread take what is queued.
    void HandOver();

    // Owner thread. Afterwards no datagram is handled, except the oldest one already handed over
    // when no handler is running: it was in hand before the stop.
    void Stop();

private:
    // Unlocks while it posts.
    void HandOverLocked(std::unique_lock<std::mutex>& lock);
    // False when the poster failed.
    bool PostService();
    void ServiceBurst();
    // Handles the oldest datagram with the lock released, then frees its room; an error of the
    // handler ends here, unreported.
    void HandleOldest(std::unique_lock<std::mutex>& lock);

    const Poster post_;
    const Handler handler_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable room_;
    DatagramRing queue_{kReadAheadBytes};
    // Counts the datagrams freed, so the receive thread sees room made while it was unlocked.
    std::uint64_t freed_ = 0;
    bool handling_ = false;
    // At most one service call waits in the owner's event queue or runs: one per run would, in a
    // flood, run burst after burst back to back and starve the owner's timers and paints; and
    // none runs inside a handler's nested event loop, so the rest waits until it returns.
    bool servicePosted_ = false;
    bool stop_ = false;
};

}  // namespace net

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/Arrival.h"
#include "net/Binding.h"
#include "net/UdpSender.h"

namespace net {

// The datagram's bytes are valid only during the call. An exception thrown by the handler ends
// the work on that one datagram and is discarded.
using DeliveryHandler =
    std::function<void(std::string_view data, const Binding& binding, const Arrival& arrival)>;

// Queues a callable to run later on the owner (GUI) thread. Must not block and must not run the
// callable inline.
using Poster = std::function<void(std::function<void()>)>;

// The listener: one IPv4 datagram socket bound without address reuse, and a receive thread that
// reads the datagrams already queued (up to 8192 bytes each; longer ones are discarded whole)
// into a bounded queue, from which the owner thread hands them to the handler one at a time in
// arrival order; the thread pauses reading while the queue is full. Activate, Deactivate and
// every delivery run on the owner thread; never deactivate from inside a delivery.
class UdpListener {
public:
    UdpListener(Poster post, DeliveryHandler handler, std::string bindAddress = "0.0.0.0",
                std::uint16_t port = kAppliancePort);
    ~UdpListener();  // deactivates
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    // Does nothing when active. Raises std::runtime_error with the user-visible message.
    void Activate();
    // Does nothing when inactive. Handles the datagram already handed over, if any and no handler
    // is running, then joins the thread; whatever else is queued is dropped.
    void Deactivate();
    bool Active() const;

    const Binding& binding() const;
    // Effective SO_RCVBUF of the bound socket, in bytes (0 when inactive).
    int ReceiveBufferSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net

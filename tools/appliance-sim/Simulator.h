/*
 * Declares the simulator loop, which borrows the socket, handler, log, dropper and signals by
 * reference, so the caller must keep them alive until Run returns. It copies only the
 * ReplyRouting.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "DatagramLog.h"
#include "ReplyDropper.h"
#include "RequestHandler.h"
#include "SimOptions.h"
#include "SimSocket.h"
#include "StopSignals.h"

namespace sim {

// Just the reply settings the loop needs, with defaults matching SimOptions; a zero delay skips
// the sleep entirely.
struct ReplyRouting {
    ReplyMode mode = ReplyMode::Broadcast;
    std::uint16_t targetPort = 27374;
    std::chrono::milliseconds delay{0};
};

// Receives requests and sends the replies until a stop signal arrives.
class Simulator {
public:
    Simulator(SimSocket& socket, RequestHandler& handler, DatagramLog& log, ReplyDropper& dropper,
              const StopSignals& signals, ReplyRouting routing)
        : socket_(socket),
          handler_(handler),
          log_(log),
          dropper_(dropper),
          signals_(signals),
          routing_(routing) {}

    void Run();

private:
    void Answer(const ReceivedDatagram& request);
    Endpoint Destination(const Endpoint& requester) const;

    SimSocket& socket_;
    RequestHandler& handler_;
    DatagramLog& log_;
    ReplyDropper& dropper_;
    const StopSignals& signals_;
    ReplyRouting routing_;
};

}  // namespace sim

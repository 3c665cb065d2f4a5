/*
 * Runs the receive-and-reply loop. Run waits for the socket, then drains every queued request,
 * checking the stop flag before each wait and each receive. Answer asks the handler for the
 * replies to one request, which may be none or several. It sends them all to one destination
 * chosen by the reply mode, with an optional delay before each. Each reply is either dropped,
 * fails to send, or is sent, and all three outcomes are logged.
 */
#include "Simulator.h"

#include <string>
#include <vector>

namespace sim {

void Simulator::Run() {
    while (!signals_.StopRequested()) {
        // A false return means a signal cut the wait short; the loop goes back to re-check the
        // stop flag.
        if (!socket_.WaitReadable(signals_.WaitMask())) {
            continue;
        }
        while (!signals_.StopRequested()) {
            const std::optional<ReceivedDatagram> request = socket_.Receive();
            if (!request) {
                break;
            }
            log_.Received(request->peer.Text(), request->destination.Text(), request->bytes);
            Answer(*request);
        }
    }
}

void Simulator::Answer(const ReceivedDatagram& request) {
    const Endpoint to = Destination(request.peer);
    for (const std::string& reply : handler_.Handle(request.bytes, request.peer.address)) {
        // The delay comes before each reply, so three replies with a 200 ms delay take 600 ms; a
        // false Sleep means a stop arrived, and the remaining replies are abandoned.
        if (routing_.delay.count() > 0 && !signals_.Sleep(routing_.delay)) {
            return;
        }
        if (dropper_.ShouldDrop()) {
            log_.Datagram("drop", to.Text(), reply);
        } else if (const int error = socket_.Send(reply, to); error != 0) {
            log_.SendError(to.Text(), reply, error);
        } else {
            log_.Datagram("send", to.Text(), reply);
        }
    }
}

Endpoint Simulator::Destination(const Endpoint& requester) const {
    switch (routing_.mode) {
        case ReplyMode::Unicast:
            return {requester.address, routing_.targetPort};
        case ReplyMode::Sender:
            return requester;
        case ReplyMode::Broadcast:
            break;
    }
    return {"255.255.255.255", routing_.targetPort};
}

}  // namespace sim

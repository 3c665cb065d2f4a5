#pragma once

#include <functional>
#include <string_view>

#include "net/Arrival.h"

namespace protocol {
class NameValueList;
}  // namespace protocol
class TdmUDPClient;

namespace core {

class ApplianceList;

// The listener's delivery handler: recognises appliance replies, fills the appliance table from
// discovery replies and hands authentication replies to the request sender. No window needed.
class ReplyHandler {
public:
    // `recognised` runs for every recognised reply, before it is handled.
    ReplyHandler(ApplianceList& appliances, TdmUDPClient& client, std::function<void()> recognised);

    // `arrival` tells where the datagram came from; commands to its MAC then go out of that card.
    // Errors (a refused password prompt, a failed resend) propagate to the caller.
    void Handle(std::string_view datagram, const net::Arrival& arrival = {});

private:
    void ShowDiscoveryReply(const protocol::NameValueList& fields, const net::Arrival& arrival);

    ApplianceList& appliances_;
    TdmUDPClient& client_;
    std::function<void()> recognised_;
};

}  // namespace core

/*
 * Turns each received datagram into actions on the appliance list and the client. RecogniseReply
 * picks the reply kind, and an unrecognised datagram is dropped before anything else runs. For a
 * recognised one the callback fires, the fields are parsed once, and a reply carrying a MAC has
 * its arrival card and source recorded. Then the kind-specific step runs: a discovery reply
 * becomes a table row, while an auth failure or an accept goes to the client.
 */
#include "core/ReplyHandler.h"

#include <utility>

#include "core/ApplianceList.h"
#include "core/frmUdpClient.h"
#include "protocol/MessageCatalogue.h"

namespace core {

namespace {

// Maps "1" to "Yes" and "0" to "No", the exact text ConsoleUrl takes for https. Any other text is
// kept as it came, so "" stays "".
std::string NormalisedSecureConfig(const std::string& flag) {
    if (flag == "1") {
        return "Yes";
    }
    if (flag == "0") {
        return "No";
    }
    return flag;
}

}  // namespace

ReplyHandler::ReplyHandler(ApplianceList& appliances, TdmUDPClient& client,
                           std::function<void()> recognised)
    : appliances_(appliances), client_(client), recognised_(std::move(recognised)) {}

void ReplyHandler::Handle(std::string_view datagram, const net::Arrival& arrival) {
    const protocol::ReplyKind kind = protocol::RecogniseReply(datagram);
    if (kind == protocol::ReplyKind::None) {
        return;
    }
    // Runs before parsing and before any handler, so it has already run when a handler below
    // throws.
    recognised_();
    const protocol::NameValueList fields = protocol::ParseReply(kind, datagram);
    // Recorded ahead of the switch, so the card and source are on record before the client's
    // handlers run. A reply without a MAC skips this but is still handled.
    if (const std::string mac = fields.value("MAC"); !mac.empty()) {
        client_.RecordArrivalCard(mac, arrival.card.index);
        appliances_.RecordSource(mac, arrival);
    }
    switch (kind) {
        case protocol::ReplyKind::DiscoverResponse:
            ShowDiscoveryReply(fields, arrival);
            break;
        case protocol::ReplyKind::AuthFail:
            client_.HandleAuthFail(fields);
            break;
        case protocol::ReplyKind::Accept:
            client_.HandleAccept(fields);
            break;
        // Unreachable here, since None returned above.
        case protocol::ReplyKind::None:
            break;
    }
}

void ReplyHandler::ShowDiscoveryReply(const protocol::NameValueList& fields,
                                      const net::Arrival& arrival) {
    const auto field = [&fields](std::string_view name) { return fields.value(name); };
    // Cells in table order, with the secure flag normalised and the arrival card's display text
    // last.
    appliances_.AddOrRefresh({field("MAC"), field("ConfigPort"), field("ConfigIP"),
                              field("ConfigMask"), field("Gateway"), field("ServerRef"),
                              NormalisedSecureConfig(field("SecureConfig")),
                              net::DisplayText(arrival.card)});
}

}  // namespace core

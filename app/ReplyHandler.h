#pragma once

#include <functional>
#include <string_view>

class ApplianceModel;
class NameValueList;
class TdmUDPClient;

// The listener's delivery handler: recognises appliance replies, fills the appliance table from
// discovery replies and hands authentication replies to the request sender. No window needed.
class ReplyHandler {
public:
    // `recognised` runs for every recognised reply, before it is handled.
    ReplyHandler(ApplianceModel& appliances, TdmUDPClient& client,
                 std::function<void()> recognised);

    // Errors (a refused password prompt, a failed resend) propagate to the caller.
    void Handle(std::string_view datagram);

private:
    void ShowDiscoveryReply(const NameValueList& fields);

    ApplianceModel& appliances_;
    TdmUDPClient& client_;
    std::function<void()> recognised_;
};

#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/DatagramSender.h"
#include "net/NetworkInterfaces.h"
#include "protocol/NameValueList.h"

// How long a request to an appliance counts as awaiting its answer, and the clock it is measured
// with; tests replace both.
struct ResponseWindow {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds timeout{10000};
    std::function<Clock::time_point()> now = Clock::now;
};

// The cards a discovery request goes out of, once per card. With none chosen it goes out once, as
// the routing table picks, unless there were cards and every one was excluded: then nothing goes.
struct DiscoveryCards {
    std::vector<net::NetworkInterface> chosen;
    bool allExcluded = false;
};

// The request sender: every datagram the tool sends leaves through here. It builds the requests,
// keeps per appliance (by MAC, letter case ignored) the last challenge, the admin password last
// entered and the last request filed, and answers a challenge by prompting and resending.
//
// Only a challenge to a request in flight is answered: one sent to that MAC within the response
// window, with no acceptance from it since. Any host can send a challenge; one nobody asked for
// is stored, so that the next command signs with it, but never prompts or resends.
class TdmUDPClient {
public:
    // caption, prompt, masked, in/out value; true for OK.
    using QueryValueFn =
        std::function<bool(const std::string&, const std::string&, bool, std::string&)>;
    using DebugOutputFn = std::function<void(const std::string&)>;
    using LocalAddressesFn = std::function<std::optional<std::vector<std::string>>()>;
    using DiscoveryCardsFn = std::function<DiscoveryCards()>;

    TdmUDPClient(std::unique_ptr<net::DatagramSender> scanner, QueryValueFn queryValue,
                 DebugOutputFn debugOutput, LocalAddressesFn localAddresses,
                 ResponseWindow responseWindow = {});

    // Asked at every discovery request (cards come and go); unset, discovery goes out once.
    void SetDiscoveryCards(DiscoveryCardsFn discoveryCards);
    // Commands to `mac` go out only of the card its last reply arrived on (0: as routed).
    void RecordArrivalCard(const std::string& mac, unsigned interfaceIndex);

    void SendDiscover();
    void SendConfigure(const std::string& mac, const std::string& ip, const std::string& serverRef,
                       const std::string& port, const std::string& mask,
                       const std::string& gateway);
    void SendReboot(const std::string& mac);
    void SendPowerOff(const std::string& mac);
    void SendFactoryDefaults(const std::string& mac);
    void SendFactoryDefaultsKeepBasics(const std::string& mac);

    // Treatment of a parsed DISCOVER AUTH FAIL / DISCOVER ACCEPT.
    void HandleAuthFail(const protocol::NameValueList& fields);
    void HandleAccept(const protocol::NameValueList& fields);

    void SendRequest(const std::string& mac);
    void AnswerChallenge(const std::string& mac, const std::string& challenge,
                         const std::string& serverRef);
    void StoreChallenge(const std::string& mac, const std::string& challenge);
    static std::string AddAuthToken(std::string_view request, std::string_view challenge,
                                    std::string_view password);

    const std::string& CurrentRequest() const { return CurrentRequest_; }
    const std::string& RequestTag() const { return RequestTag_; }
    const protocol::NameValueList& Challenges() const { return Challenges_; }
    const protocol::NameValueList& Passwords() const { return Passwords_; }
    const protocol::NameValueList& LastRequests() const { return LastRequests_; }

private:
    void SendCommand(std::string_view header, const std::string& mac);
    // False when the lookup fails or ClientIP is a valid address that is none of this host's.
    bool ClientIsThisHost(const std::string& clientIP) const;
    void SendFiled(const std::string& mac, std::string_view datagram);
    bool IsInFlight(const std::string& mac) const;

    std::unique_ptr<net::DatagramSender> Scanner1;
    QueryValueFn queryValue_;
    DebugOutputFn debugOutput_;
    LocalAddressesFn localAddresses_;
    ResponseWindow responseWindow_;

    std::string CurrentRequest_;
    std::string RequestTag_;
    protocol::NameValueList Challenges_;
    protocol::NameValueList Passwords_;
    protocol::NameValueList LastRequests_;
    // When a request last went to each MAC (upper case); removed by its acceptance.
    std::map<std::string, ResponseWindow::Clock::time_point> sentAt_;
    DiscoveryCardsFn discoveryCards_;
    // The card of each MAC's (upper case) last reply.
    std::map<std::string, unsigned> arrivalCard_;
};

#include "core/frmUdpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>

#include "base/AddressText.h"
#include "base/AsciiText.h"
#include "base/SecretText.h"
#include "protocol/MessageCatalogue.h"
#include "protocol/PasswordDigest.h"

namespace {

constexpr std::string_view kPromptCaption = "Tolvarin QBX Access";
constexpr std::string_view kPromptText = "Please enter the admin password for:\r\n  ";
constexpr std::uint32_t kLargestTag = 0x7FFFFFE;

// Seeded once per process: an unseeded generator would give every tool on the segment the same
// tag sequence, and the MyTag test could no longer tell their requests apart.
std::string DrawRequestTag() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::uint32_t> distribution(0, kLargestTag);
    std::uint32_t r = distribution(generator);
    std::string tag(8, '0');
    for (auto digit = tag.rbegin(); digit != tag.rend(); ++digit, r >>= 4) {
        *digit = base::kUpperHexDigits[r & 0xFu];
    }
    return tag;
}

// Where the request's head (header, MAC and their separators) ends; a missing separator extends
// it to the end of the text.
std::size_t HeadLength(std::string_view request) {
    std::size_t end = 0;
    for (int separators = 0; separators < 2; ++separators) {
        const std::size_t found = request.find(protocol::kSeparator, end);
        if (found == std::string_view::npos) {
            return request.size();
        }
        end = found + protocol::kSeparator.size();
    }
    return end;
}

// The key of a MAC in the table of requests in flight: MAC texts differing in case are one.
std::string MacKey(std::string mac) {
    for (char& c : mac) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return mac;
}

}  // namespace

TdmUDPClient::TdmUDPClient(std::unique_ptr<net::DatagramSender> scanner, QueryValueFn queryValue,
                           DebugOutputFn debugOutput, LocalAddressesFn localAddresses,
                           ResponseWindow responseWindow)
    : Scanner1(std::move(scanner)),
      queryValue_(std::move(queryValue)),
      debugOutput_(std::move(debugOutput)),
      localAddresses_(std::move(localAddresses)),
      responseWindow_(std::move(responseWindow)) {}

void TdmUDPClient::SetDiscoveryCards(DiscoveryCardsFn discoveryCards) {
    discoveryCards_ = std::move(discoveryCards);
}

void TdmUDPClient::RecordArrivalCard(const std::string& mac, unsigned interfaceIndex) {
    arrivalCard_[MacKey(mac)] = interfaceIndex;
}

void TdmUDPClient::SendDiscover() {
    CurrentRequest_ = protocol::BuildRequest(protocol::kDiscoverRequest, {});
    const DiscoveryCards cards = discoveryCards_ ? discoveryCards_() : DiscoveryCards{};
    if (!cards.allExcluded) {
        Scanner1->SendOnEach(CurrentRequest_, cards.chosen);
    }
}

void TdmUDPClient::SendConfigure(const std::string& mac, const std::string& ip,
                                 const std::string& serverRef, const std::string& port,
                                 const std::string& mask, const std::string& gateway) {
    RequestTag_ = DrawRequestTag();
    CurrentRequest_ = protocol::BuildRequest(
        protocol::kConfigureRequest,
        {mac, ip, serverRef, port, base::PrefixToMask(mask), gateway, RequestTag_});
    SendRequest(mac);
}

void TdmUDPClient::SendReboot(const std::string& mac) {
    SendCommand(protocol::kRebootRequest, mac);
}

void TdmUDPClient::SendPowerOff(const std::string& mac) {
    SendCommand(protocol::kPowerOffRequest, mac);
}

void TdmUDPClient::SendFactoryDefaults(const std::string& mac) {
    SendCommand(protocol::kFactoryDefaultsRequest, mac);
}

void TdmUDPClient::SendFactoryDefaultsKeepBasics(const std::string& mac) {
    SendCommand(protocol::kFactoryDefaultsKeepBasicsRequest, mac);
}

void TdmUDPClient::SendCommand(std::string_view header, const std::string& mac) {
    CurrentRequest_ = protocol::BuildRequest(header, {mac});
    SendRequest(mac);
}

void TdmUDPClient::SendRequest(const std::string& mac) {
    LastRequests_.setValue(mac, CurrentRequest_);
    const std::string challenge = Challenges_.value(mac);
    if (challenge.empty()) {
        SendFiled(mac, CurrentRequest_);
        return;
    }
    std::string password = Passwords_.value(mac);
    const base::ScopedWipe wipePassword(password);
    SendFiled(mac, AddAuthToken(CurrentRequest_, challenge, password));
}

// A request that failed to leave awaits no answer. Replies are handled on this thread, so none
// can come between the send and the record.
// Through one card only: an appliance reachable by two would otherwise get the command twice,
// and the second copy's used token would draw a fresh challenge.
void TdmUDPClient::SendFiled(const std::string& mac, std::string_view datagram) {
    const std::string key = MacKey(mac);
    const auto card = arrivalCard_.find(key);
    Scanner1->SendOn(datagram, card == arrivalCard_.end() ? 0 : card->second);
    sentAt_[key] = responseWindow_.now();
}

bool TdmUDPClient::IsInFlight(const std::string& mac) const {
    const auto sent = sentAt_.find(MacKey(mac));
    return sent != sentAt_.end() && responseWindow_.now() - sent->second < responseWindow_.timeout;
}

std::string TdmUDPClient::AddAuthToken(std::string_view request, std::string_view challenge,
                                       std::string_view password) {
    if (password.empty()) {
        return std::string(request);
    }
    std::string transformed = protocol::TransformPassword(password);
    const base::ScopedWipe wipeTransformed(transformed);
    const std::size_t headLength = HeadLength(request);
    std::string withToken(request.substr(0, headLength));
    withToken.append(protocol::kTokenFieldPrefix)
        .append(protocol::ChallengeDigest(challenge, transformed))
        .append(protocol::kSeparator)
        .append(request.substr(headLength));
    return withToken;
}

void TdmUDPClient::AnswerChallenge(const std::string& mac, const std::string& challenge,
                                   const std::string& serverRef) {
    if (challenge == Challenges_.value(mac)) {
        return;
    }
    // Before the prompt, so that a refused prompt still leaves this challenge handled.
    StoreChallenge(mac, challenge);

    std::string password = Passwords_.value(mac);
    const base::ScopedWipe wipePassword(password);
    std::string prompt = std::string(kPromptText) + mac;
    if (!serverRef.empty()) {
        prompt += "    [" + serverRef + "]";
    }
    if (!queryValue_(std::string(kPromptCaption), prompt, true, password)) {
        throw std::runtime_error("Access denied");
    }
    Passwords_.setValue(mac, password);

    // Nothing filed means no request to repeat; sending a bare token would mean nothing.
    const std::string request = LastRequests_.value(mac);
    if (!request.empty()) {
        SendFiled(mac, AddAuthToken(request, challenge, password));
    }
}

void TdmUDPClient::StoreChallenge(const std::string& mac, const std::string& challenge) {
    Challenges_.setValue(mac, challenge);
}

void TdmUDPClient::HandleAuthFail(const protocol::NameValueList& fields) {
    if (!ClientIsThisHost(fields.value("ClientIP"))) {
        return;
    }
    const std::string mac = fields.value("MAC");
    if (mac.empty()) {
        return;
    }
    const std::string myTag = fields.value("MyTag");
    if (!myTag.empty() && myTag != RequestTag_) {
        return;
    }
    const std::string challenge = fields.value("Challenge");
    if (!IsInFlight(mac)) {
        StoreChallenge(mac, challenge);
        debugOutput_(mac + " " + challenge + " FAIL not asked for: no request in flight");
        return;
    }
    AnswerChallenge(mac, challenge, fields.value("ServerRef"));
    debugOutput_(mac + " " + challenge + " FAIL");
}

void TdmUDPClient::HandleAccept(const protocol::NameValueList& fields) {
    const std::string mac = fields.value("MAC");
    if (mac.empty()) {
        return;
    }
    const std::string challenge = fields.value("Challenge");
    StoreChallenge(mac, challenge);
    sentAt_.erase(MacKey(mac));
    debugOutput_(mac + " " + challenge + " OK");
}

// Every tool on the segment hears every reply: a refusal sent to another host's address answers
// someone else's request. A ClientIP that is no address at all cannot tell, so it is accepted.
bool TdmUDPClient::ClientIsThisHost(const std::string& clientIP) const {
    const std::optional<std::vector<std::string>> local = localAddresses_();
    if (!local) {
        return false;
    }
    const std::optional<std::uint32_t> client = base::ParseIPAddress(clientIP);
    return !client || std::any_of(local->begin(), local->end(), [&client](const std::string& a) {
        return base::ParseIPAddress(a) == client;
    });
}

/*
 * Plays the appliances' side of the exchange. Handle splits a datagram at the protocol separator
 * and answers DISCOVER REQUEST from the configured extras and the appliance list. It routes the
 * five command headers to Command, which finds the appliance by case-folded MAC, checks the token
 * when the appliance has a password, and applies CONFIGURE. Each appliance with a password holds a
 * current challenge: it is drawn at construction, replaced on every failed token, and, depending
 * on accept_, replaced after an accepted command.
 */
#include "RequestHandler.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "base/AsciiText.h"
#include "protocol/MessageCatalogue.h"
#include "protocol/PasswordDigest.h"

namespace sim {
namespace {

constexpr std::string_view kAuthFail = "DISCOVER AUTH FAIL";
constexpr std::string_view kAccept = "DISCOVER ACCEPT";

constexpr std::array<std::string_view, 5> kCommands = {
    protocol::kConfigureRequest, protocol::kRebootRequest, protocol::kPowerOffRequest,
    protocol::kFactoryDefaultsRequest, protocol::kFactoryDefaultsKeepBasicsRequest};

// MAC, IP, server reference, port, mask, gateway; the tag may follow.
constexpr std::size_t kConfigureFields = 6;

struct Message {
    std::string header;
    std::vector<std::string> fields;
};

// The text before the first separator is the header; an unterminated last field still counts.
std::optional<Message> SplitMessage(std::string_view text) {
    // With separator S, "H S a S b" gives header H and fields a and b; "H S" gives no fields,
    // because pos then equals the size.
    std::size_t end = text.find(protocol::kSeparator);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    Message message{std::string(text.substr(0, end)), {}};
    std::size_t pos = end + protocol::kSeparator.size();
    while (pos < text.size()) {
        // The min turns npos into the text's end, so an unterminated last field is still taken.
        end = std::min(text.find(protocol::kSeparator, pos), text.size());
        message.fields.emplace_back(text.substr(pos, end - pos));
        pos = end + protocol::kSeparator.size();
    }
    return message;
}

std::string ExpectedToken(const Appliance& appliance) {
    // The digest is over the appliance's current challenge, so the token only matches until that
    // challenge changes.
    return std::string(protocol::kTokenFieldPrefix) +
           protocol::ChallengeDigest(appliance.challenge,
                                     protocol::TransformPassword(appliance.password));
}

}  // namespace

RequestHandler::RequestHandler(std::vector<Appliance> appliances, ChallengeSource challenges,
                               AcceptChallenge accept, DiscoveryExtras extras)
    : appliances_(std::move(appliances)),
      challenges_(challenges),
      accept_(accept),
      extras_(std::move(extras)) {
    // The map lets Find avoid a linear search, and it catches a duplicate MAC such as "aa-..."
    // against "AA-...".
    byFoldedMac_.reserve(appliances_.size());
    for (std::size_t i = 0; i < appliances_.size(); ++i) {
        Appliance& appliance = appliances_[i];
        if (!byFoldedMac_.emplace(base::Folded(appliance.mac), i).second) {
            throw std::runtime_error("two appliances share the MAC " + appliance.mac);
        }
        // Challenges are drawn in list order, so the same seed and list give the same challenges.
        if (!appliance.password.empty()) {
            appliance.challenge = challenges_.Next();
        }
    }
}

std::vector<std::string> RequestHandler::Handle(std::string_view datagram,
                                                const std::string& clientIp) {
    std::optional<Message> message = SplitMessage(datagram);
    // A datagram without any separator gets no reply.
    if (!message) {
        return {};
    }
    if (message->header == protocol::kDiscoverRequest) {
        return Discover();
    }
    const bool command =
        std::find(kCommands.begin(), kCommands.end(), message->header) != kCommands.end();
    // A command without even a MAC field is ignored.
    if (!command || message->fields.empty()) {
        return {};
    }
    return Command(message->header, std::move(message->fields), clientIp);
}

std::vector<std::string> RequestHandler::Discover() const {
    std::vector<std::string> replies = extras_.datagrams;
    if (extras_.oversize != 0) {
        // With no appliances, a generated appliance (number 0) supplies the text; resize pads with
        // 'X' or cuts to exactly oversize bytes.
        std::string padded = DiscoverResponse(appliances_.empty() ? GenerateAppliances(1, 0)[0]
                                                                  : appliances_.front());
        padded.resize(extras_.oversize, 'X');
        replies.push_back(std::move(padded));
    }
    for (const Appliance& appliance : appliances_) {
        replies.push_back(DiscoverResponse(appliance));
    }
    return replies;
}

std::vector<std::string> RequestHandler::Command(std::string_view header,
                                                 std::vector<std::string> fields,
                                                 const std::string& clientIp) {
    // Handle made sure at least one field exists; the first field is the MAC.
    Appliance* appliance = Find(fields.front());
    if (appliance == nullptr) {
        return {};
    }
    std::string token;
    // The token is taken only from the field right after the MAC. Removing it leaves CONFIGURE's
    // fields as MAC, IP, ServerRef, port, mask, gateway.
    if (fields.size() > 1 && fields[1].starts_with(protocol::kTokenFieldPrefix)) {
        token = std::move(fields[1]);
        fields.erase(fields.begin() + 1);
    }
    const bool configure = header == protocol::kConfigureRequest;
    // A missing token is an empty string and fails too. The new challenge is drawn before
    // replying, so the failed challenge no longer matches.
    if (!appliance->password.empty() && token != ExpectedToken(*appliance)) {
        appliance->challenge = challenges_.Next();
        // The tag is the last field of a CONFIGURE that has anything after the MAC; other commands
        // send an empty tag.
        const std::string tag = configure && fields.size() > 1 ? fields.back() : "";
        return {protocol::BuildRequest(kAuthFail, {appliance->mac, appliance->challenge,
                                                   appliance->serverRef, clientIp, tag})};
    }
    if (configure) {
        // The token has already been accepted at this point, yet a short CONFIGURE gets no reply
        // and changes nothing; secureConfig is never changed here.
        if (fields.size() < kConfigureFields) {
            return {};
        }
        appliance->configIp = fields[1];
        appliance->serverRef = fields[2];
        appliance->configPort = fields[3];
        appliance->configMask = fields[4];
        appliance->gateway = fields[5];
    }
    std::vector<std::string> replies{
        protocol::BuildRequest(kAccept, {appliance->mac, NextChallenge(*appliance)})};
    if (configure) {
        replies.push_back(DiscoverResponse(*appliance));
    }
    return replies;
}

std::string RequestHandler::NextChallenge(Appliance& appliance) {
    // Keep returns the current challenge unchanged; Fresh replaces it first.
    if (appliance.password.empty() || accept_ == AcceptChallenge::Empty) {
        return "";
    }
    if (accept_ == AcceptChallenge::Fresh) {
        appliance.challenge = challenges_.Next();
    }
    return appliance.challenge;
}

Appliance* RequestHandler::Find(std::string_view mac) {
    const auto found = byFoldedMac_.find(base::Folded(mac));
    // The index stays valid because appliances_ is never resized after construction.
    return found == byFoldedMac_.end() ? nullptr : &appliances_[found->second];
}

}  // namespace sim

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Appliance.h"
#include "RequestHandler.h"

namespace sim {

// broadcast: 255.255.255.255:target port; unicast: request's source address, target port;
// sender: request's source address and port.
enum class ReplyMode { Broadcast, Unicast, Sender };

struct SimOptions {
    std::string bindAddress = "0.0.0.0";
    std::uint16_t port = 27374;
    ReplyMode reply = ReplyMode::Broadcast;
    std::uint16_t targetPort = 27374;
    std::vector<Appliance> appliances;  // in command-line order, generated ones last
    AcceptChallenge acceptChallenge = AcceptChallenge::Keep;
    std::optional<std::uint32_t> challengeSeed;
    std::chrono::milliseconds delay{0};
    std::uint64_t dropEvery = 0;
    double dropRate = 0.0;
    std::uint32_t dropSeed = 1;
    DiscoveryExtras extras;
    std::string logPath;
    bool help = false;
};

// Raises std::runtime_error with a message for the user on a bad command line.
SimOptions ParseOptions(const std::vector<std::string_view>& arguments);

std::string_view HelpText();

}  // namespace sim

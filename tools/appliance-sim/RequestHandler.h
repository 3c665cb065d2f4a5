#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Appliance.h"
#include "ChallengeSource.h"

namespace sim {

// The challenge that a DISCOVER ACCEPT from an appliance with a password names: the one just
// answered (so the tool's next request carries its token at once), a fresh one (which becomes
// current), or none (which sends the tool back to requests without token).
enum class AcceptChallenge { Keep, Fresh, Empty };

// Extra datagrams sent in answer to each DISCOVER REQUEST, before the responses.
struct DiscoveryExtras {
    std::vector<std::string> datagrams;
    std::size_t oversize = 0;  // a DISCOVER RESPONSE padded or cut to this many bytes; 0 for none
};

// The appliances' side of the protocol: turns one received datagram into the replies to send.
class RequestHandler {
public:
    // Raises std::runtime_error when two appliances share a MAC (letter case ignored).
    RequestHandler(std::vector<Appliance> appliances, ChallengeSource challenges,
                   AcceptChallenge accept, DiscoveryExtras extras);

    // The replies in sending order; none for a datagram that is no request, names a MAC that no
    // appliance has, or is a CONFIGURE REQUEST with fewer than six fields.
    std::vector<std::string> Handle(std::string_view datagram, const std::string& clientIp);

    const std::vector<Appliance>& appliances() const { return appliances_; }

private:
    std::vector<std::string> Discover() const;
    std::vector<std::string> Command(std::string_view header, std::vector<std::string> fields,
                                     const std::string& clientIp);
    std::string NextChallenge(Appliance& appliance);
    Appliance* Find(std::string_view mac);

    std::vector<Appliance> appliances_;
    // The index in appliances_ of each folded MAC: a burst of 50,000 starts without a
    // pairwise search.
    std::unordered_map<std::string, std::size_t> byFoldedMac_;
    ChallengeSource challenges_;
    AcceptChallenge accept_;
    DiscoveryExtras extras_;
};

}  // namespace sim

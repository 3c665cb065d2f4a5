#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// One simulated appliance: what it reports in its DISCOVER RESPONSE, its admin password (empty:
// commands need no token) and the challenge that a token must answer now.
struct Appliance {
    std::string mac;
    std::string configIp;
    std::string serverRef;
    std::string configPort;
    std::string secureConfig;
    std::string configMask;
    std::string gateway;
    std::string password;
    std::string challenge;
};

// One appliance description: MAC ConfigIP ServerRef ConfigPort Secure Mask Gateway [Password],
// separated by blanks or tabs; "-" stands for an empty field and "\xHH" for any byte.
Appliance ParseAppliance(std::string_view line);

// One description per line; blank lines and lines starting with '#' are skipped.
std::vector<Appliance> LoadApplianceFile(const std::string& path);

// Appliances with the distinct MACs 02-00-00-XX-XX-XX (numbered from firstNumber), no password.
std::vector<Appliance> GenerateAppliances(std::size_t count, std::size_t firstNumber);

// The appliance's answer to a DISCOVER REQUEST.
std::string DiscoverResponse(const Appliance& appliance);

// The sample appliance used when none is given.
Appliance DefaultAppliance();

}  // namespace sim

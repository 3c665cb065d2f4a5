#pragma once

#include <string>
#include <string_view>

// The token that proves knowledge of an appliance's admin password: the appliances check it
// byte for byte, so every constant, order and count here is fixed.
namespace protocol {

unsigned char MixChar(unsigned char a, unsigned char b);
std::string TransformPassword(std::string_view password);
// Eight upper-case hexadecimal digits, least significant byte first.
std::string ChallengeDigest(std::string_view challenge, std::string_view transformed);

}  // namespace protocol

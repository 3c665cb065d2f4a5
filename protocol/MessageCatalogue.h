#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "protocol/NameValueList.h"

// Layouts of every datagram exchanged with the appliances. A message is a header followed by
// "%%%", then each field followed by "%%%"; there is no escaping.
namespace protocol {

inline constexpr std::string_view kSeparator = "%%%";

inline constexpr std::string_view kDiscoverRequest = "DISCOVER REQUEST";
inline constexpr std::string_view kConfigureRequest = "CONFIGURE REQUEST";
inline constexpr std::string_view kRebootRequest = "REBOOT REQUEST";
inline constexpr std::string_view kPowerOffRequest = "POWEROFF REQUEST";
inline constexpr std::string_view kFactoryDefaultsRequest = "FACTORYDEFAULTS REQUEST";
inline constexpr std::string_view kFactoryDefaultsKeepBasicsRequest =
    "FACTORYDEFAULTSKEEPBASICS REQUEST";

inline constexpr std::string_view kTokenFieldPrefix = "TARANTULA=";

// Only this many leading bytes of a datagram are recognised and parsed.
inline constexpr std::size_t kConsideredReplyBytes = 1000;

enum class ReplyKind { None, DiscoverResponse, AuthFail, Accept };

// Header, then "%%%", then each field followed by "%%%". Texts are used exactly as given.
std::string BuildRequest(std::string_view header, std::initializer_list<std::string_view> fields);

// Decides the kind by the exact, case-sensitive start of the datagram's first 1000 bytes.
ReplyKind RecogniseReply(std::string_view datagram);

// Turns the first 1000 bytes of a recognised reply into named fields (MAC, ConfigIP, ...).
// The first line of the result is the header; lookups go through NameValueList::value.
NameValueList ParseReply(ReplyKind kind, std::string_view datagram);

}  // namespace protocol

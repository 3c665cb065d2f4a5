#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts that the appliance operations build from a row's cells.
namespace core::operation_texts {

// "Configure - MAC", followed by " [server reference]" when that reference, trimmed, is not empty.
std::string ConfigureCaption(std::string_view mac, std::string_view serverRef);

// `action` followed by the MAC and, when the untrimmed server reference is not empty,
// " [trimmed reference]"; then CR LF and `consequence`.
std::string Confirmation(std::string_view action, std::string_view mac, std::string_view serverRef,
                         std::string_view consequence);

// The web console's URL, "scheme://host:port": https when the secure flag is exactly "Yes", else
// http. No value unless the IP cell is a host that a URL carries unchanged (a dotted quad without
// leading zeros, or a lower-case host name that does not read as an address in another notation)
// and the port cell a plain number from 1 to 65535: the cells come from the network and must not
// steer the browser elsewhere.
std::optional<std::string> ConsoleUrl(std::string_view ip, std::string_view port,
                                      std::string_view secure);

}  // namespace core::operation_texts

#include "core/OperationTexts.h"

#include <cstdint>
#include <vector>

#include "base/AddressText.h"
#include "base/NumberText.h"

namespace core::operation_texts {

namespace {

// A plain decimal number of at most five digits, without sign or blanks.
std::optional<int> PortNumber(std::string_view text) {
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Labels(std::string_view host) {
    std::vector<std::string_view> labels;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        labels.push_back(host.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            return labels;
        }
        start = dot + 1;
    }
}

// One part of an address in the notation that URLs also accept: decimal, octal after a
// leading 0, hexadecimal after 0x.
std::optional<std::uint64_t> AddressPart(std::string_view text) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && text[1] == 'x') {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                               : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                                      : base;
        if (digit >= base) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return value;
}

// One to four parts, the last filling the bytes the others leave: "127.1" is 127.0.0.1. A URL
// writes such a host as its dotted quad, which is the cell's text only when the cell is one.
bool ReadsAsAddress(const std::vector<std::string_view>& labels) {
    if (labels.size() > 4) {
        return false;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::optional<std::uint64_t> part = AddressPart(labels[i]);
        const std::uint64_t limit =
            i + 1 < labels.size() ? 0xFF : (std::uint64_t{1} << (8 * (5 - labels.size()))) - 1;
        if (!part || *part > limit) {
            return false;
        }
    }
    return true;
}

bool IsHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Labels of lower-case letters, digits, '-' and '_', none empty but a final one after a closing
// dot, none beginning or ending with '-'.
bool IsLowerCaseHostName(const std::vector<std::string_view>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string_view label = labels[i];
        if (label.empty()) {
            if (i + 1 < labels.size() || i == 0) {
                return false;
            }
            continue;
        }
        if (label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (const char c : label) {
            if (!IsHostNameCharacter(c)) {
                return false;
            }
        }
    }
    return true;
}

bool IsUnchangedUrlHost(std::string_view ip) {
    const std::vector<std::string_view> labels = Labels(ip);
    if (ReadsAsAddress(labels)) {
        const std::optional<std::uint32_t> address = base::ParseIPAddress(ip);
        return address && base::FormatIPAddress(*address) == ip;
    }
    return IsLowerCaseHostName(labels);
}

std::string WithServerRef(std::string text, std::string_view serverRef) {
    return text.append(" [").append(base::Trim(serverRef)).append("]");
}

}  // namespace

std::string ConfigureCaption(std::string_view mac, std::string_view serverRef) {
    std::string caption = "Configure - " + std::string(mac);
    if (!base::Trim(serverRef).empty()) {
        caption = WithServerRef(std::move(caption), serverRef);
    }
    return caption;
}

std::string Confirmation(std::string_view action, std::string_view mac, std::string_view serverRef,
                         std::string_view consequence) {
    std::string text = std::string(action).append(mac);
    if (!serverRef.empty()) {
        text = WithServerRef(std::move(text), serverRef);
    }
    return text.append("\r\n").append(consequence);
}

std::optional<std::string> ConsoleUrl(std::string_view ip, std::string_view port,
                                      std::string_view secure) {
    const std::optional<int> portNumber = PortNumber(port);
    if (!portNumber || ip.empty() || !IsUnchangedUrlHost(ip)) {
        return std::nullopt;
    }
    return std::string(secure == "Yes" ? "https" : "http") + "://" + std::string(ip) + ":" +
           std::to_string(*portNumber);
}

}  // namespace core::operation_texts

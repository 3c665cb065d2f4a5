/*
 * Builds request datagrams, and recognises and parses appliance replies. RecogniseReply matches
 * the first kConsideredReplyBytes bytes against each prefix in kReplyLayouts, in table order.
 * ParseReply takes the same layout's field names and turns each separator into a line break and a
 * name. The result is text for NameValueList::setText.
 */
#include "protocol/MessageCatalogue.h"

#include <array>
#include <span>

namespace protocol {

namespace {

// Ties a reply kind to its exact opening text and to the names given, in order, to the fields that
// follow the header.
struct ReplyLayout {
    ReplyKind kind;
    std::string_view prefix;
    std::span<const std::string_view> names;
};

constexpr std::array<std::string_view, 8> kResponseNames = {
    "MAC", "ConfigIP", "ServerRef", "ConfigPort", "SecureConfig", "ConfigMask", "Gateway", "Other"};
constexpr std::array<std::string_view, 6> kAuthFailNames = {"MAC",      "Challenge", "ServerRef",
                                                            "ClientIP", "MyTag",     "Other"};
constexpr std::array<std::string_view, 3> kAcceptNames = {"MAC", "Challenge", "Other"};

// In the order of recognition.
constexpr std::array<ReplyLayout, 3> kReplyLayouts = {{
    {ReplyKind::DiscoverResponse, "DISCOVER RESPONSE%%%", kResponseNames},
    {ReplyKind::AuthFail, "DISCOVER AUTH FAIL%%%", kAuthFailNames},
    {ReplyKind::Accept, "DISCOVER ACCEPT%%%", kAcceptNames},
}};

// Longer datagrams are cut here, so recognition and parsing see the same bytes.
std::string_view Considered(std::string_view datagram) {
    return datagram.substr(0, kConsideredReplyBytes);
}

std::span<const std::string_view> FieldNames(ReplyKind kind) {
    for (const ReplyLayout& layout : kReplyLayouts) {
        if (layout.kind == kind) {
            return layout.names;
        }
    }
    // ReplyKind::None has no layout, so it yields no names, and ParseReply then leaves the text
    // unsplit.
    return {};
}

}  // namespace

std::string BuildRequest(std::string_view header, std::initializer_list<std::string_view> fields) {
    std::string request(header);
    request += kSeparator;
    for (std::string_view field : fields) {
        request.append(field).append(kSeparator);
    }
    return request;
}

ReplyKind RecogniseReply(std::string_view datagram) {
    const std::string_view considered = Considered(datagram);
    for (const ReplyLayout& layout : kReplyLayouts) {
        if (considered.starts_with(layout.prefix)) {
            return layout.kind;
        }
    }
    return ReplyKind::None;
}

NameValueList ParseReply(ReplyKind kind, std::string_view datagram) {
    std::string_view text = Considered(datagram);
    // Everything from the first NUL byte onward is dropped.
    text = text.substr(0, text.find('\0'));

    // Each replacement inserts no percent sign, so the next leftmost separator of the rewritten
    // text is always the next one after the separator just replaced: one pass suffices.
    std::string named;
    named.reserve(text.size() + 128);
    std::size_t position = 0;
    for (std::string_view name : FieldNames(kind)) {
        const std::size_t separator = text.find(kSeparator, position);
        if (separator == std::string_view::npos) {
            break;
        }
        named.append(text.substr(position, separator - position))
            .append("\r\n")
            .append(name)
            .append("=");
        position = separator + kSeparator.size();
    }
    // The text after the last separator used becomes the last value. When the datagram ends in a
    // separator, that value is empty.
    named.append(text.substr(position));

    NameValueList fields;
    fields.setText(named);
    return fields;
}

}  // namespace protocol

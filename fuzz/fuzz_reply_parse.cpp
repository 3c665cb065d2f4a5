// Reply recognition and parsing on arbitrary datagrams, checked against the invariants of the
// wire format and against a literal, slow rendering of the parse.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/AsciiText.h"
#include "fuzz/FuzzCheck.h"
#include "protocol/MessageCatalogue.h"
#include "protocol/NameValueList.h"

using protocol::ReplyKind;

namespace {

// The longest reply prefix, "DISCOVER AUTH FAIL%%%".
constexpr std::size_t kLongestPrefix = 21;

// A reply header plus the field names that replace its "%%%" separators, in order.
struct Layout {
    ReplyKind kind;
    std::string_view header;
    std::vector<std::string_view> names;
};

// Covers the three recognised reply kinds. LayoutOf dereferences without checking, so it must
// never be called with ReplyKind::None.
const std::array<Layout, 3> kLayouts = {{
    {ReplyKind::DiscoverResponse,
     "DISCOVER RESPONSE",
     {"MAC", "ConfigIP", "ServerRef", "ConfigPort", "SecureConfig", "ConfigMask", "Gateway",
      "Other"}},
    {ReplyKind::AuthFail,
     "DISCOVER AUTH FAIL",
     {"MAC", "Challenge", "ServerRef", "ClientIP", "MyTag", "Other"}},
    {ReplyKind::Accept, "DISCOVER ACCEPT", {"MAC", "Challenge", "Other"}},
}};

const Layout& LayoutOf(ReplyKind kind) {
    return *std::find_if(kLayouts.begin(), kLayouts.end(),
                         [kind](const Layout& layout) { return layout.kind == kind; });
}

// CR, LF and CRLF each end one line. Empty lines between breaks are kept, but no empty line
// follows a final break. For example, "A\r\nB\n\nC" gives "A", "B", "" and "C".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Word for word: cut at 1000 bytes and at the first zero byte, then once per name replace the
// leftmost "%%%" of the text as it now stands.
std::vector<std::string> LiteralParse(const Layout& layout, std::string_view datagram) {
    // When no zero byte is present, find returns npos and substr keeps the whole text.
    std::string text(datagram.substr(0, 1000));
    text = text.substr(0, text.find('\0'));
    for (std::string_view name : layout.names) {
        // The search always restarts from the front. For example, "DISCOVER ACCEPT%%%aa%%%x"
        // becomes the lines "DISCOVER ACCEPT", "MAC=aa" and "Challenge=x". Separators beyond the
        // last name stay as plain text.
        const std::size_t separator = text.find("%%%");
        if (separator == std::string::npos) {
            break;
        }
        text.replace(separator, 3, "\r\n" + std::string(name) + "=");
    }
    return SplitLines(text);
}

// Each character becomes its upper case if that differs, and otherwise its folded case, so letters
// swap case.
std::string SwapCase(std::string_view name) {
    std::string swapped(name);
    for (char& c : swapped) {
        const char upper = base::UpperCase(c);
        c = upper != c ? upper : base::FoldCase(c);
    }
    return swapped;
}

bool HasLineBreakOrZero(std::string_view text) {
    // The explicit length of 3 keeps the zero byte in the set, where a plain literal would end at
    // it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckLookup(const protocol::NameValueList& fields, std::string_view name) {
    const std::string value = fields.value(name);
    FuzzCheck(!HasLineBreakOrZero(value), "a looked-up value holds CR, LF or a zero byte");
    FuzzCheck(fields.value(SwapCase(name)) == value, "lookup depends on the name's letter case");
}

// The parse must start with the header and ignore bytes past 1000. It must also match the literal
// rendering exactly.
void CheckParse(ReplyKind kind, std::string_view datagram) {
    const Layout& layout = LayoutOf(kind);
    const protocol::NameValueList fields = protocol::ParseReply(kind, datagram);
    const std::vector<std::string>& lines = fields.lines();

    FuzzCheck(!lines.empty() && lines.front() == layout.header,
              "the first line of a recognised reply is not its header");
    FuzzCheck(lines == protocol::ParseReply(kind, datagram.substr(0, 1000)).lines(),
              "bytes after the first 1000 change the parse");
    FuzzCheck(lines == LiteralParse(layout, datagram),
              "the parse differs from the literal separator replacement");

    for (const std::string& line : lines) {
        FuzzCheck(!HasLineBreakOrZero(line), "a parsed line holds CR, LF or a zero byte");
    }
    // Every field name of the layout is looked up, present in the datagram or not.
    for (std::string_view name : layout.names) {
        CheckLookup(fields, name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view datagram(reinterpret_cast<const char*>(data), size);

    const ReplyKind kind = protocol::RecogniseReply(datagram);
    // Truncating to 21 bytes must not change the result, so recognition cannot depend on anything
    // past the longest prefix.
    FuzzCheck(kind == protocol::RecogniseReply(datagram.substr(0, kLongestPrefix)),
              "recognition looks beyond the longest prefix");
    FuzzCheck(kind == protocol::RecogniseReply(datagram.substr(0, 1000)),
              "recognition depends on bytes after the first 1000");
    // Only recognised kinds have a layout to parse against.
    if (kind != ReplyKind::None) {
        CheckParse(kind, datagram);
    }
    return 0;
}

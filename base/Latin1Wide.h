#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Latin-1 bytes as UTF-16 (or UTF-32) text: each byte is the code unit of the same value, so
// every byte 0..255 passes unchanged. For system interfaces that take wide text.
inline std::wstring WideFromLatin1(std::string_view bytes) {
    std::wstring wide;
    wide.reserve(bytes.size());
    for (const char byte : bytes) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    }
    return wide;
}

// Wide text from a system interface as Latin-1 bytes; no value when a character has no byte.
inline std::optional<std::string> Latin1FromWide(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size());
    for (const wchar_t character : wide) {
        if (static_cast<unsigned long>(character) > 0xFF) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(character));
    }
    return bytes;
}

}  // namespace base

#include "EscapedText.h"

#include <stdexcept>

namespace sim {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string DecodeEscapes(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            ++i;
            continue;
        }
        const int high =
            i + 3 < text.size() && text[i + 1] == 'x' ? HexDigitValue(text[i + 2]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 3]) : -1;
        if (low < 0) {
            throw std::runtime_error("broken escape in '" + std::string(text) +
                                     "' (use \\xHH or \\\\)");
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 3;
    }
    return bytes;
}

}  // namespace sim

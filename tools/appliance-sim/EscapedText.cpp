/*
 * Copies the text byte by byte. "\\" becomes one backslash and "\xHH" becomes the byte 16 × high +
 * low; for example, "\x4a" gives 74, "J".
 */
#include "EscapedText.h"

#include <stdexcept>

#include "base/AsciiText.h"

namespace sim {
namespace {}  // namespace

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
        // high stays -1 unless three characters follow the backslash and the first is 'x', so a
        // trailing "\x4" or "\q" throws.
        const int high =
            i + 3 < text.size() && text[i + 1] == 'x' ? base::HexDigitValue(text[i + 2]) : -1;
        const int low = high >= 0 ? base::HexDigitValue(text[i + 3]) : -1;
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

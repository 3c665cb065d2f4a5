/*
 * Sends one line to the debug channel. Off Windows, control bytes are escaped first, so a terminal
 * shows them as text rather than acting on them.
 */
#include "platform/DebugOutput.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

#include "base/AsciiText.h"

namespace platform {

std::string TerminalSafe(std::string_view line) {
    std::string safe;
    safe.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
            safe += "\\x";
            base::AppendHexByte(safe, byte);
        } else {
            safe += c;
        }
    }
    return safe;
}

void DebugOutput(const std::string& line) {
#ifdef _WIN32
    // On Windows the line goes out unescaped and without an added newline.
    OutputDebugStringA(line.c_str());
#else
    const std::string safe = TerminalSafe(line);
    std::fwrite(safe.data(), 1, safe.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
#endif
}

}  // namespace platform

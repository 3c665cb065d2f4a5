/*
 * Writes one line to the debug channel. Elsewhere than Windows it also adds a newline and flushes,
 * so the line appears at once.
 */
#include "platform/DebugOutput.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace platform {

void DebugOutput(const std::string& line) {
#ifdef _WIN32
    OutputDebugStringA(line.c_str());
#else
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
#endif
}

}  // namespace platform

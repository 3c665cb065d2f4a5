/*
 * Formats a VersionInfo's four numbers as the About line: 2, 1, 0, 37 give "Version:2.1.0 (build
 * 37)".
 */
#include "core/VersionInfo.h"

namespace core {

std::string AboutVersionLine(const VersionInfo& info) {
    return "Version:" + std::to_string(info.major) + '.' + std::to_string(info.minor) + '.' +
           std::to_string(info.release) + " (build " + std::to_string(info.build) + ')';
}

}  // namespace core

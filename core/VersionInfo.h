#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// The program's own file version and copyright line, as the build wrote them.
struct VersionInfo {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;
    std::optional<std::string> legalCopyright;
};

// No value when the executable carries no version information.
std::optional<VersionInfo> OwnVersionInfo();

// The About box's version line, "Version:MAJOR.MINOR.RELEASE (build BUILD)"; --version prints it
// too.
std::string AboutVersionLine(const VersionInfo& info);

}  // namespace core

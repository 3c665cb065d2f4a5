/*
 * Formats one 32-bit draw of the seeded engine as eight upper-case hexadecimal digits.
 */
#include "ChallengeSource.h"

#include <array>
#include <cstdio>

namespace sim {

std::string ChallengeSource::Next() {
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08X", static_cast<unsigned>(engine_()));
    return text.data();
}

}  // namespace sim

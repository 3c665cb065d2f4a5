#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace sim {

// Draws the appliances' challenges: 8 upper-case hexadecimal digits, reproducible for a seed.
class ChallengeSource {
public:
    explicit ChallengeSource(std::uint32_t seed) : engine_(seed) {}
    std::string Next();

private:
    std::mt19937 engine_;
};

}  // namespace sim

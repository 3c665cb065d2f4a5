#pragma once

#include <cstdint>
#include <random>

namespace sim {

// Decides which replies are lost on purpose: every Nth one, and/or each with a probability drawn
// from a seeded generator so that a run can be repeated.
class ReplyDropper {
public:
    ReplyDropper(std::uint64_t every, double rate, std::uint32_t seed)
        : every_(every), rate_(rate), engine_(seed) {}
    bool ShouldDrop();

private:
    std::uint64_t every_;
    double rate_;
    std::uint64_t count_ = 0;
    std::mt19937 engine_;
};

}  // namespace sim

/*
 * Drops a reply when the call count is a multiple of every_ or a uniform draw falls below rate_.
 */
#include "ReplyDropper.h"

namespace sim {

bool ReplyDropper::ShouldDrop() {
    ++count_;
    const bool nth = every_ != 0 && count_ % every_ == 0;
    const bool chance =
        rate_ > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(engine_) < rate_;
    return nth || chance;
}

}  // namespace sim

#pragma once

#include <signal.h>
#include <chrono>

namespace sim {

// SIGTERM, SIGINT and SIGHUP stay blocked except while the simulator waits (for a datagram or
// during a delay), so a stop request can never slip in between the check and the wait.
class StopSignals {
public:
    StopSignals();  // installs the handlers; one instance per process
    bool StopRequested() const;
    // The mask to wait with: the stop signals unblocked.
    const sigset_t& WaitMask() const { return waitMask_; }
    // Sleeps for the duration; false when a stop signal cut it short.
    bool Sleep(std::chrono::milliseconds duration) const;

private:
    sigset_t waitMask_;
};

}  // namespace sim

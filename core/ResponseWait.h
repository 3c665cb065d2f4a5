#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace core {

class NestedLoop;
class Timer;
class TimerFactory;

// The wait for an appliance's answer after a request: the front-end's event loop runs until
// Stop() (any recognised reply) or until `timeout` passes, which ends the wait and then calls
// `timedOut`. Waits may nest; a stop ends them all.
class ResponseWait {
public:
    ResponseWait(TimerFactory& timers, NestedLoop& loop, std::chrono::milliseconds timeout,
                 std::function<void()> timedOut);
    ~ResponseWait();
    ResponseWait(const ResponseWait&) = delete;
    ResponseWait& operator=(const ResponseWait&) = delete;

    // Starts the time-out and runs the event loop until the wait is stopped.
    void Run();
    void Stop();

private:
    NestedLoop& loop_;
    std::chrono::milliseconds timeout_;
    std::function<void()> timedOut_;
    std::unique_ptr<Timer> Timer1;
};

}  // namespace core

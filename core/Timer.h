#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The front-end's timers, run by its event loop on the owner thread.
namespace core {

// Single-shot: fires once, `interval` after the last Start(), unless stopped before.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Start(std::chrono::milliseconds interval) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    // `fire` runs on the owner thread, from the event loop.
    virtual std::unique_ptr<Timer> MakeTimer(std::function<void()> fire) = 0;
};

}  // namespace core

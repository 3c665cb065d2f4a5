#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "core/Timer.h"

// The core's timers as QTimers of the thread that makes them, run by its event loop.
class QtTimerFactory : public core::TimerFactory {
public:
    std::unique_ptr<core::Timer> MakeTimer(std::function<void()> fire) override;
};

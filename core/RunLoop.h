#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "core/Timer.h"
#include "net/UdpListener.h"

namespace core {

// The event loop of a program without a toolkit (the command line): work handed over from other
// threads and the loop's own timers run on the thread that calls RunUntil(), one at a time, in
// the order handed over or due.
class RunLoop : public TimerFactory {
public:
    RunLoop();
    ~RunLoop() override;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Hands work over to the loop; callable from any thread. What is handed over after the loop
    // has gone is dropped.
    net::Poster Poster();

    // Runs handed-over work and due timers until `deadline` or Quit(). Work handed over while it
    // runs is run too; what still waits when it returns waits for the next call.
    void RunUntil(std::chrono::steady_clock::time_point deadline);
    // Makes the running (or next) RunUntil() return before it starts anything more.
    void Quit();

    std::unique_ptr<Timer> MakeTimer(std::function<void()> fire) override;

private:
    struct Shared;
    class LoopTimer;

    const std::shared_ptr<Shared> shared_;
};

}  // namespace core

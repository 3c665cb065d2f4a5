/*
 * Waits for a reply inside a nested event loop, bounded by a one-shot timer. Run starts the timer
 * and then blocks in the loop. Either Stop or the timer's expiry stops the timer and quits the
 * loop.
 */
#include "core/ResponseWait.h"

#include <utility>

#include "core/NestedLoop.h"
#include "core/Timer.h"

namespace core {

ResponseWait::ResponseWait(TimerFactory& timers, NestedLoop& loop,
                           std::chrono::milliseconds timeout, std::function<void()> timedOut)
    : loop_(loop),
      timeout_(timeout),
      timedOut_(std::move(timedOut)),
      Timer1(timers.MakeTimer([this] {
          // Stopped first, so the loop has already been told to quit when timedOut_ runs.
          Stop();
          timedOut_();
      })) {}

ResponseWait::~ResponseWait() = default;

void ResponseWait::Run() {
    Timer1->Start(timeout_);
    loop_.Run();
}

void ResponseWait::Stop() {
    Timer1->Stop();
    loop_.Quit();
}

}  // namespace core

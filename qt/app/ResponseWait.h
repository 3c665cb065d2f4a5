#pragma once

#include <chrono>
#include <vector>

class QEventLoop;
class QObject;
class QTimer;

// The wait for an appliance's answer after a request: the event loop runs until Stop() (any
// recognised reply) or until the timer, named "Timer1", times out; its owner connects to the
// timer's timeout and calls Stop() there. Waits may nest; a stop ends them all.
class ResponseWait {
public:
    ResponseWait(QObject& owner, std::chrono::milliseconds timeout);
    ResponseWait(const ResponseWait&) = delete;
    ResponseWait& operator=(const ResponseWait&) = delete;

    QTimer& Timer1() { return *timer_; }
    // Starts the timer and runs the event loop until the wait is stopped.
    void Run();
    void Stop();

private:
    QTimer* timer_;
    std::vector<QEventLoop*> loops_;  // innermost last
};

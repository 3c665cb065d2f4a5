/*
 * Bounds a wait by a timer and a nested event loop; Stop halts the timer and quits every loop
 * still running.
 */
#include "app/ResponseWait.h"

#include <QEventLoop>
#include <QTimer>

#include "app/ScopeExit.h"

ResponseWait::ResponseWait(QObject& owner, std::chrono::milliseconds timeout)
    : timer_(new QTimer(&owner)) {
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(timeout);
}

void ResponseWait::Run() {
    QEventLoop loop;
    loops_.push_back(&loop);
    // Pops this loop on any exit, exceptions included, before the loop is destroyed.
    const ScopeExit forget([this] { loops_.pop_back(); });
    timer_->start();
    loop.exec();
}

void ResponseWait::Stop() {
    timer_->stop();
    for (QEventLoop* loop : loops_) {
        loop->quit();
    }
}

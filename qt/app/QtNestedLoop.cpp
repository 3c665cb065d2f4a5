/*
 * Keeps a stack of running nested QEventLoops; Quit asks every loop on it to end, not just the
 * innermost.
 */
#include "app/QtNestedLoop.h"

#include <QEventLoop>

#include "app/ScopeExit.h"

void QtNestedLoop::Run() {
    QEventLoop loop;
    loops_.push_back(&loop);
    const ScopeExit forget([this] { loops_.pop_back(); });
    loop.exec();
}

void QtNestedLoop::Quit() {
    for (QEventLoop* loop : loops_) {
        loop->quit();
    }
}

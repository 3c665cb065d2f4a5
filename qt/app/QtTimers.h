#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "core/Timer.h"

class QObject;

// The core's timers as QTimers of the thread that makes them, run by its event loop.
class QtTimerFactory : public core::TimerFactory {
public:
    QtTimerFactory() = default;
    // Its timers are children of `owner` named `name`, so that they can be found as the owner's
    // parts. Each must be destroyed before the owner's children are.
    QtTimerFactory(QObject& owner, QString name) : owner_(&owner), name_(std::move(name)) {}

    std::unique_ptr<core::Timer> MakeTimer(std::function<void()> fire) override;

private:
    QObject* owner_ = nullptr;
    QString name_;
};

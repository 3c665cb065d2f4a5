/*
 * Makes single-shot QTimers that are children of the factory's owner and carry its name. Each
 * timer calls its callable on timeout.
 */
#include "app/QtTimers.h"

#include <QTimer>

namespace {

class QtTimer : public core::Timer {
public:
    QtTimer(QObject* owner, const QString& name, std::function<void()> fire) : timer_(owner) {
        timer_.setObjectName(name);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
    }
    // Starting an active timer restarts it with the full interval.
    void Start(std::chrono::milliseconds interval) override { timer_.start(interval); }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<core::Timer> QtTimerFactory::MakeTimer(std::function<void()> fire) {
    return std::make_unique<QtTimer>(owner_, name_, std::move(fire));
}

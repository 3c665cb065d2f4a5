#include "bench/TimedApplication.h"

#include <QEvent>

namespace {

// The listener's hand-over reaches the GUI thread as a posted call or a user event.
bool IsDelivery(const QEvent& event) {
    return event.type() == QEvent::MetaCall || event.type() >= QEvent::User;
}

}  // namespace

bool TimedApplication::notify(QObject* receiver, QEvent* event) {
    // Only the outermost event is timed: nested ones are part of its work.
    if (depth_ > 0) {
        return QApplication::notify(receiver, event);
    }
    const bool delivery = IsDelivery(*event);
    totals_.repaints += event->type() == QEvent::UpdateRequest ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    ++depth_;
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    (delivery ? totals_.deliveries : totals_.other) += std::chrono::steady_clock::now() - start;
    return handled;
}

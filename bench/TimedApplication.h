#pragma once

#include <QApplication>
#include <chrono>

// A QApplication that adds up the time its event loop spends in each kind of work: the
// listener's deliveries (posted events) and everything else (repaints, layouts, timers, input).
// The program's own application object overrides notify() the same way.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Totals {
        std::chrono::nanoseconds deliveries{0};
        std::chrono::nanoseconds other{0};
        int repaints = 0;  // update requests: each paints every dirty widget and flushes
    };

    bool notify(QObject* receiver, QEvent* event) override;

    Totals totals() const { return totals_; }
    void ResetTotals() { totals_ = Totals(); }

private:
    Totals totals_;
    int depth_ = 0;
};

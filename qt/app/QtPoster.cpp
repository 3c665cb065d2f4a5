#include "app/QtPoster.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// The callables cross threads in a queue of our own under a standard mutex; through Qt goes only
// a bare event per callable, allocated and freed by Qt's code. Qt's own locking is invisible to
// ThreadSanitizer (Debian's Qt is not instrumented), so a callable handed to Qt itself would be
// reported as a race between the thread that made it and the GUI thread that ran it.
class PostRelay final : public QObject {
public:
    using QObject::QObject;

    // Any thread.
    void Post(std::function<void()> work) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    // One event per callable, so that each still runs in its own turn of whichever event loop
    // is running, nested ones included.
    void customEvent(QEvent* /*unused*/) override {
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace

net::Poster QtPoster(QObject& context) {
    // A child of the context: it lives on the context's thread and goes when the context goes,
    // taking with it what never ran.
    auto* relay = new PostRelay(&context);
    return [relay](std::function<void()> work) { relay->Post(std::move(work)); };
}

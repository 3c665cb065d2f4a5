#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kPollMs = 5;

// Tells the driver when a widget it handled is hidden, so that a reused dialog counts as new
// when it shows again.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(std::function<void(QObject*)> onHide) : onHide_(std::move(onHide)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            onHide_(watched);
        }
        return false;
    }

private:
    std::function<void(QObject*)> onHide_;
};

// Closes a modal that a handler could not answer, so that the test fails instead of hanging.
void Dismiss(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(QDialog::Rejected);
    } else {
        modal->close();
    }
}

ShownBox Record(const QMessageBox& box) {
    return ShownBox{box.windowTitle(), box.text(), box.icon(), box.standardButtons()};
}

}  // namespace

struct ModalDriver::Handler {
    std::function<void(QWidget*)> action;
    QTimer timer;
};

ModalDriver::ModalDriver()
    : hideWatcher_(std::make_unique<HideWatcher>([this](QObject* widget) {
          widget->removeEventFilter(hideWatcher_.get());
          std::erase_if(taken_, [widget](const QPointer<QWidget>& taken) {
              return taken.isNull() || taken.data() == widget;
          });
      })) {}

ModalDriver::~ModalDriver() {
    disarmAll();
    for (const QPointer<QWidget>& widget : taken_) {
        if (!widget.isNull()) {
            widget->removeEventFilter(hideWatcher_.get());
        }
    }
}

void ModalDriver::answerNextBox(QMessageBox::StandardButton button) {
    onNextModal([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            ADD_FAILURE() << "expected a message box, got a " << modal->metaObject()->className()
                          << " titled \"" << modal->windowTitle().toStdString() << "\"";
            Dismiss(modal);
            return;
        }
        QAbstractButton* target = box->button(button);
        if (target == nullptr) {
            ADD_FAILURE() << "message box \"" << box->text().toStdString() << "\" has no button "
                          << button;
            Dismiss(box);
            return;
        }
        target->click();
    });
}

void ModalDriver::onNextModal(std::function<void(QWidget*)> action) {
    arm(std::move(action));
}

bool ModalDriver::waitUntilDone(int timeoutMs) {
    const bool done = QTest::qWaitFor([this] { return finished_ == handlers_.size(); }, timeoutMs);
    if (!done) {
        disarmAll();
    }
    return done;
}

void ModalDriver::arm(std::function<void(QWidget*)> action) {
    auto handler = std::make_unique<Handler>();
    handler->action = std::move(action);
    Handler& armed = *handler;
    QObject::connect(&armed.timer, &QTimer::timeout, &armed.timer, [this, &armed] {
        armed.timer.setInterval(kPollMs);
        poll(armed);
    });
    handlers_.push_back(std::move(handler));
    armed.timer.start(0);
}

// Each handler polls on its own timer: Qt does not fire a timer again while its slot runs, and
// a handler's action may open the modal that the next handler answers.
void ModalDriver::poll(Handler& handler) {
    if (nextToRun_ >= handlers_.size() || handlers_[nextToRun_].get() != &handler) {
        return;  // an earlier handler has not run yet
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || isTaken(modal)) {
        return;
    }
    handler.timer.stop();
    ++nextToRun_;
    taken_.emplace_back(modal);
    modal->installEventFilter(hideWatcher_.get());
    if (const auto* box = qobject_cast<const QMessageBox*>(modal)) {
        boxes.push_back(Record(*box));
    }
    try {
        handler.action(modal);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "modal handler threw: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "modal handler threw";
    }
    ++finished_;
}

bool ModalDriver::isTaken(const QWidget* modal) const {
    return std::any_of(taken_.begin(), taken_.end(),
                       [modal](const QPointer<QWidget>& taken) { return taken.data() == modal; });
}

// Handlers that have not started are dropped; one that is running finishes normally.
void ModalDriver::disarmAll() {
    for (std::size_t i = nextToRun_; i < handlers_.size(); ++i) {
        handlers_[i]->timer.stop();
    }
    handlers_.resize(nextToRun_);
}

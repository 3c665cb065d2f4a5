// The real program (RunApplication, unchanged) with a hook that closes its main window at a
// chosen moment, as Exit does:
//   FAULT_CLOSE_AT=delivery  from inside the reply handler, when it adds row FAULT_CLOSE_ROW
//                            (counted from 1; default 1)
//   FAULT_CLOSE_AT=prompt    while the password prompt of a Reboot is open, a password typed
//   FAULT_CLOSE_AT=signal    never by the hook: the prompt of the Reboot is answered "secret",
//                            then Rescan runs and "rescanned" is printed; a signal from outside
//                            ends the program
// Just before the close, an AUTH FAIL with a fresh challenge for FAULT_MAC is sent to the
// program's own listener, so that another prompt-raising delivery is on its way at that moment.
// The hook prints one line per event on standard output ("closed" right before the close), and
// answers every message box with OK.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <string>
#include <utility>

#include "app/ApplianceModel.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "dialogs/uInputQuery.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"
#include "platform/Latin1.h"
#include "tests/support/MainWindowParts.h"

namespace {

void Report(const QString& line) {
    std::printf("%s\n", line.toLatin1().constData());
    std::fflush(stdout);
}

class CloseHook : public QObject {
public:
    CloseHook(QString closeAt, std::string mac, int closeRow)
        : closeAt_(std::move(closeAt)), mac_(std::move(mac)), closeRow_(closeRow) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        if (auto* window = qobject_cast<TMain*>(watched); window != nullptr && main_ == nullptr) {
            main_ = window;
            connect(&main_->Appliances(), &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex&, int first, int last) {
                        for (int row = first; row <= last; ++row) {
                            RowAdded(row);
                        }
                    });
        } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            Report(QStringLiteral("box ") + box->text().simplified());
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        } else if (auto* prompt = qobject_cast<TQueryBox*>(watched)) {
            Report(QStringLiteral("prompt"));
            if (closeAt_ == QStringLiteral("signal")) {
                QTimer::singleShot(0, prompt, [this, prompt] {
                    prompt->Edit1->setText(QStringLiteral("secret"));
                    prompt->Button1->click();
                    // After the reply that raised the prompt has been handled.
                    QTimer::singleShot(0, main_, [this] {
                        main_->RescanExecute();
                        Report(QStringLiteral("rescanned"));
                    });
                });
            } else if (closeAt_ == QStringLiteral("prompt") && !closed_) {
                QTimer::singleShot(0, prompt, [this, prompt] {
                    prompt->Edit1->setText(QStringLiteral("secret"));
                    Close();
                });
            }
        }
        return false;
    }

private:
    void RowAdded(int row) {
        const QString mac = main_->Appliances().Text(row, ApplianceModel::Mac);
        Report(QStringLiteral("row ") + mac);
        if (closed_) {
            return;
        }
        if (closeAt_ == QStringLiteral("delivery")) {
            if (++rowsAdded_ >= closeRow_) {
                Close();
            }
        } else if (mac == platform::FromBytes(mac_) && !rebooted_) {
            rebooted_ = true;
            // Outside the delivery: the Reboot's confirmation box runs its own event loop.
            QTimer::singleShot(0, main_, [this, mac] {
                ListOf(*main_).setCurrentIndex(
                    ListIndexOf(*main_, main_->Appliances().ShownRowOf(platform::ToBytes(mac))));
                ActionOf(*main_, "Reboot").trigger();
            });
        }
    }

    void Close() {
        closed_ = true;
        net::UdpSender("127.0.0.1", main_->Scanned1().binding().localPort)
            .Send("DISCOVER AUTH FAIL%%%" + mac_ + "%%%0000BEEF%%%Rack2-East%%%%%%%%%");
        Report(QStringLiteral("closed"));
        ActionOf(*main_, "Exit").trigger();
    }

    const QString closeAt_;
    const std::string mac_;
    const int closeRow_;
    int rowsAdded_ = 0;
    TMain* main_ = nullptr;
    bool rebooted_ = false;
    bool closed_ = false;
};

void InstallCloseHook() {
    auto* hook = new CloseHook(qEnvironmentVariable("FAULT_CLOSE_AT"),
                               qEnvironmentVariable("FAULT_MAC").toStdString(),
                               qEnvironmentVariableIntValue("FAULT_CLOSE_ROW"));
    hook->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(hook);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallCloseHook)

int main(int argc, char** argv) {
    return RunApplication(argc, argv);
}

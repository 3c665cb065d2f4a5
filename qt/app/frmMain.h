#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/InterfaceChoice.h"
#include "app/QtNestedLoop.h"
#include "app/QtTimers.h"
#include "net/UdpSender.h"
#include "platform/OpenUrl.h"

class ApplianceModel;
class QtQuestions;
class ApplianceTableProxy;
class TAboutForm;
class TConfigureForm;
class TFactorySettingsForm;
class TdmUDPClient;
struct MainWindowUi;

class QTimer;

namespace core {
class ApplianceOperations;
class ResponseWait;
class ReplyHandler;
}  // namespace core
namespace net {
class UdpListener;
struct Arrival;
struct Binding;
}  // namespace net

// Where the main window listens, how long it waits for a reply, and how it opens URLs; tests
// change them.
struct MainWindowSettings {
    std::string listenAddress = "0.0.0.0";
    std::uint16_t listenPort = net::kAppliancePort;
    std::chrono::milliseconds responseTimeout{10000};
    // How long after a discovery request the status bar waits before saying nobody answered.
    std::chrono::milliseconds noAnswerWait{3000};
    InterfaceChoice::ListFn listInterfaces = net::BroadcastInterfaces;
    platform::UrlOpener openUrl = platform::OpenUrl;
};

// The main window: the appliance table filled from discovery replies, the actions on the selected
// appliance, and the response timer that bounds the wait after a Configure. Its handlers hand
// the work to the reply handler, the appliance operations and the response wait.
class TMain : public QMainWindow {
    Q_OBJECT

public:
    using Settings = MainWindowSettings;

    // Owned elsewhere and made at their first use; the window only uses them.
    struct Dialogs {
        std::function<TConfigureForm&()> ConfigureForm;
        std::function<TAboutForm&()> AboutForm;
        std::function<TFactorySettingsForm&()> FactorySettingsForm;
    };

    // Opens the listener; a failure is shown in the standard error box and the window works on
    // without replies. `whenListening` runs once the listener is bound, before the widgets are
    // built.
    explicit TMain(TdmUDPClient& client, Settings settings = Settings(),
                   const std::function<void()>& whenListening = {});
    ~TMain() override;
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    void SetDialogs(const Dialogs& dialogs);
    void ReadRegistryOptions();
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // After the start-up text: when the listener's port was held by another program, the status
    // bar names that program, as the reason no reply can arrive.
    void ShowListenerProblem();
    const net::UdpListener& Scanned1() const { return *Scanned1_; }
    ApplianceModel& Appliances() { return *appliances_; }

    // The listener's delivery handler. Errors propagate to the listener, which discards them.
    void Scanned1UDPRead(std::string_view datagram, const net::Binding& binding,
                         const net::Arrival& arrival);

    void RescanExecute();
    void ConfigureExecute();
    void ConnectExecute();
    void RebootExecute();
    void PowerOffExecute();
    void FactoryDefaultsExecute();
    void AboutExecute();
    void ExitExecute();
    void FindExecute();
    void CopyExecute();
    void CopyIpExecute();
    void CopyMacExecute();
    void ExportExecute();
    void QBXlistSelectItem();
    void PopupMenu1Popup();
    // Opens the context menu at the current row, as the Menu key does.
    void PopupMenu1AtCurrentRow();
    void Timer1Timer();
    void NoAnswerTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();
    void FormCreate();
    void FormDestroy();

    // The selected appliance's row in the model (not its place in the sorted, filtered table).
    std::optional<int> SelectedRow() const;
    void CopyCell(int column);
    void SetWaitActionsEnabled(bool enabled);
    void ClearNoAnswer();
    void WaitForResponse();

    TdmUDPClient& client_;
    Settings settings_;
    std::function<TAboutForm&()> aboutForm_;
    ApplianceModel* appliances_;
    ApplianceTableProxy* table_;
    std::unique_ptr<MainWindowUi> ui_;
    QtTimerFactory timer1_;  // the response wait's timer, the window's part "Timer1"
    QtNestedLoop nestedLoop_;
    std::unique_ptr<core::ResponseWait> wait_;
    std::unique_ptr<QtQuestions> questions_;
    std::unique_ptr<core::ApplianceOperations> operations_;
    std::unique_ptr<core::ReplyHandler> replies_;
    std::unique_ptr<net::UdpListener> Scanned1_;
    InterfaceChoice interfaces_;
    QTimer* noAnswer_;
    bool powerOffOption_ = false;
    QString portHeldText_;   // empty unless the listener's port was held at creation
    QString noAnswerShown_;  // the "no appliance answered" text while the status bar shows it
    QString statusBeforeNoAnswer_;
};

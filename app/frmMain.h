#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/UdpSender.h"
#include "platform/OpenUrl.h"

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeView;
class ApplianceModel;
class TAboutForm;
class TConfigureForm;
class TFactorySettingsForm;
class NameValueList;
class TdmUDPClient;

namespace net {
class UdpListener;
struct Binding;
}  // namespace net

// Where the main window listens, how long it waits for a reply, and how it opens URLs; tests
// change them.
struct MainWindowSettings {
    std::string listenAddress = "0.0.0.0";
    std::uint16_t listenPort = net::kAppliancePort;
    std::chrono::milliseconds responseTimeout{10000};
    platform::UrlOpener openUrl = platform::OpenUrl;
};

// The main window: the appliance table filled from discovery replies, the actions on the selected
// appliance, and the response timer that bounds the wait after a Configure.
class TMain : public QMainWindow {
    Q_OBJECT

public:
    using Settings = MainWindowSettings;

    // Created after the main window; the window only uses them.
    struct Dialogs {
        TConfigureForm* ConfigureForm = nullptr;
        TAboutForm* AboutForm = nullptr;
        TFactorySettingsForm* FactorySettingsForm = nullptr;
    };

    // Opens the listener; a failure is shown in the standard error box and the window works on
    // without replies.
    explicit TMain(TdmUDPClient& client, Settings settings = Settings());
    ~TMain() override;
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    void SetDialogs(const Dialogs& dialogs);
    void ReadRegistryOptions();
    void SetStatusText(const QString& text);
    QString StatusText() const;
    const net::UdpListener& Scanned1() const { return *Scanned1_; }
    ApplianceModel& Appliances() { return *appliances_; }

    // The listener's delivery handler. Errors propagate to the listener, which discards them.
    void Scanned1UDPRead(std::string_view datagram, const net::Binding& binding);

    void RescanExecute();
    void ConfigureExecute();
    void ConnectExecute();
    void RebootExecute();
    void PowerOffExecute();
    void FactoryDefaultsExecute();
    void AboutExecute();
    void ExitExecute();
    void QBXlistSelectItem();
    void PopupMenu1Popup();
    void Timer1Timer();

    QTreeView* QBXlist;
    QToolBar* ToolBar1;
    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;
    QStatusBar* StatusBar1;
    QTimer* Timer1;

    // ActionList1
    QAction* Rescan;
    QAction* Configure;
    QAction* Connect;
    QAction* Reboot;
    QAction* PowerOff;
    QAction* FactoryDefaults;
    QAction* About;
    QAction* Exit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateList();
    void CreateStatusBar();
    void ConnectHandlers();
    void FormCreate();
    void FormDestroy();

    void ShowDiscoveryReply(const NameValueList& fields);
    void StopTimer1();
    void SetWaitActionsEnabled(bool enabled);
    // The selected row, if any.
    std::optional<int> SelectedRow() const;
    // The selected row, or none after telling the user to select one.
    std::optional<int> SelectedRowOrComplain();
    void WaitForResponse();
    void ConfirmAndSend(const QString& action, const QString& consequence,
                        void (TdmUDPClient::*send)(const std::string&));

    TdmUDPClient& client_;
    Settings settings_;
    Dialogs dialogs_;
    std::unique_ptr<net::UdpListener> Scanned1_;
    ApplianceModel* appliances_;
    QLabel* statusPanel_;
    std::vector<QEventLoop*> waitLoops_;  // innermost last; any stop of Timer1 ends them all
    bool powerOffOption_ = false;
};

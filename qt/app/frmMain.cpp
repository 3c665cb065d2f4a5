#include "app/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>
#include <stdexcept>

#include "app/ApplianceModel.h"
#include "app/ApplianceTableProxy.h"
#include "app/CountPanel.h"
#include "app/ExportCommand.h"
#include "app/FilterBar.h"
#include "app/InterfaceMenu.h"
#include "app/MainWindowUi.h"
#include "app/QtPoster.h"
#include "app/QtQuestions.h"
#include "app/RowClipboard.h"
#include "app/ScopeExit.h"
#include "core/ApplianceOperations.h"
#include "core/ApplicationTitle.h"
#include "core/ReplyHandler.h"
#include "core/ResponseWait.h"
#include "core/StatusTexts.h"
#include "core/frmUdpClient.h"
#include "dialogs/DialogLook.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/frmAbout.h"
#include "net/PortHolder.h"
#include "net/SocketError.h"
#include "net/UdpListener.h"
#include "platform/Latin1.h"
#include "platform/PowerOffOption.h"

TMain::TMain(TdmUDPClient& client, Settings settings, const std::function<void()>& whenListening)
    : client_(client),
      settings_(std::move(settings)),
      appliances_(new ApplianceModel(this)),
      table_(new ApplianceTableProxy(*appliances_, this)),
      ui_(std::make_unique<MainWindowUi>()),
      timer1_(*this, QStringLiteral("Timer1")),
      interfaces_(settings_.listInterfaces),
      noAnswer_(new QTimer(this)) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(core::kApplicationTitle));
    dialogs::ApplyDialogFont(*this);
    dialogs::ShowFocusFrames(*this);
    resize(659, 375);

    wait_ = std::make_unique<core::ResponseWait>(
        timer1_, nestedLoop_, settings_.responseTimeout,
        [this] { RunGuarded(this, [this] { Timer1Timer(); }); });
    // Timer1 keeps the response time-out as its interval between waits, as it is designed.
    findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly)
        ->setInterval(settings_.responseTimeout);
    questions_ = std::make_unique<QtQuestions>(this);
    operations_ = std::make_unique<core::ApplianceOperations>(
        client_, core::ApplianceOperations::Context{
                     &appliances_->List(), [this] { return SelectedRow(); }, questions_.get(),
                     [this](const std::string& url) {
                         settings_.openUrl(QUrl(platform::FromBytes(url), QUrl::StrictMode));
                     },
                     [this] { WaitForResponse(); }});
    // Any recognised reply, from any appliance, ends a Configure wait, and tells that someone
    // answered.
    replies_ = std::make_unique<core::ReplyHandler>(appliances_->List(), client_, [this] {
        wait_->Stop();
        noAnswer_->stop();
        ClearNoAnswer();
    });
    noAnswer_->setSingleShot(true);
    noAnswer_->setInterval(settings_.noAnswerWait);
    // Every discovery request, at start-up or Rescan, asks which cards to use and starts the wait
    // for a first answer.
    client_.SetDiscoveryCards([this] {
        DiscoveryCards cards = interfaces_.Choose();
        noAnswer_->start();
        return cards;
    });

    Scanned1_ = std::make_unique<net::UdpListener>(
        QtPoster(*this),
        [this](std::string_view datagram, const net::Binding& binding,
               const net::Arrival& arrival) { Scanned1UDPRead(datagram, binding, arrival); },
        settings_.listenAddress, settings_.listenPort);
    FormCreate();
    // The widgets are most of start-up's work: the listener is bound before them, so a request
    // sent now loses nothing, and its replies wait in the listener's queue until the event loop
    // hands them to the table.
    if (whenListening && Scanned1_->Active()) {
        whenListening();
    }

    ui_->SetupUi(*this, *table_);
    KeepInterfaceMenu(*ui_->Interfaces, interfaces_);
    ConnectHandlers();
}

TMain::~TMain() {
    FormDestroy();
    client_.SetDiscoveryCards({});
}

void TMain::ConnectHandlers() {
    const auto guarded = [this](void (TMain::*handler)()) {
        return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    const MainWindowUi& ui = *ui_;
    connect(ui.Rescan, &QAction::triggered, this, guarded(&TMain::RescanExecute));
    connect(ui.Configure, &QAction::triggered, this, guarded(&TMain::ConfigureExecute));
    connect(ui.Connect, &QAction::triggered, this, guarded(&TMain::ConnectExecute));
    connect(ui.Reboot, &QAction::triggered, this, guarded(&TMain::RebootExecute));
    connect(ui.PowerOff, &QAction::triggered, this, guarded(&TMain::PowerOffExecute));
    connect(ui.FactoryDefaults, &QAction::triggered, this, guarded(&TMain::FactoryDefaultsExecute));
    connect(ui.About, &QAction::triggered, this, guarded(&TMain::AboutExecute));
    connect(ui.Exit, &QAction::triggered, this, guarded(&TMain::ExitExecute));
    connect(ui.Find, &QAction::triggered, this, guarded(&TMain::FindExecute));
    connect(ui.Copy, &QAction::triggered, this, guarded(&TMain::CopyExecute));
    connect(ui.CopyIp, &QAction::triggered, this, guarded(&TMain::CopyIpExecute));
    connect(ui.CopyMac, &QAction::triggered, this, guarded(&TMain::CopyMacExecute));
    connect(ui.Export, &QAction::triggered, this, guarded(&TMain::ExportExecute));
    connect(ui.filterBar, &FilterBar::TextChanged, this, [this](const QString& text) {
        table_->SetFilterText(text);
        ui_->countPanel->Update();
    });
    connect(noAnswer_, &QTimer::timeout, this, guarded(&TMain::NoAnswerTimer));
    connect(ui.QBXlist->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded(&TMain::QBXlistSelectItem));
    connect(ui.PopupMenu1, &QMenu::aboutToShow, this, guarded(&TMain::PopupMenu1Popup));
    connect(ui.QBXlist, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        ui_->PopupMenu1->popup(ui_->QBXlist->viewport()->mapToGlobal(at));
    });
    ui.QBXlist->viewport()->installEventFilter(this);
    // The keyboard's ways to what the mouse does on the list: Shift+F10 opens the context menu
    // where the Menu key does (laptops have none), and Enter on a row connects as a double-click.
    const auto listKey = [this](QKeySequence keys, auto handler) {
        auto* shortcut = new QShortcut(keys, ui_->QBXlist);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    listKey(Qt::SHIFT | Qt::Key_F10, guarded(&TMain::PopupMenu1AtCurrentRow));
    for (const QKeySequence enter : {Qt::Key_Return, Qt::Key_Enter}) {
        listKey(enter, guarded(&TMain::ConnectExecute));
    }
}

void TMain::FormCreate() {
    RunGuarded(this, [this] {
        try {
            Scanned1_->Activate();
        } catch (const std::runtime_error& error) {
            // Looked up now, while the holder still holds it; shown after the error box.
            if (error.what() == net::kAddressInUse) {
                portHeldText_ = QString::fromStdString(net::PortHeldMessage(
                    settings_.listenPort, net::FindUdpPortHolder(settings_.listenPort)));
            }
            throw;
        }
    });
}

void TMain::FormDestroy() {
    Scanned1_->Deactivate();
}

void TMain::SetDialogs(const Dialogs& dialogs) {
    aboutForm_ = dialogs.AboutForm;
    questions_->SetDialogs({dialogs.ConfigureForm, dialogs.FactorySettingsForm});
}

void TMain::ReadRegistryOptions() {
    powerOffOption_ = platform::ReadPowerOffOption();
    ui_->PowerOff->setVisible(powerOffOption_);
    ui_->FactoryDefaults->setVisible(powerOffOption_);
}

void TMain::SetStatusText(const QString& text) {
    ui_->statusPanel->setText(text);
    // A name change is what a screen reader hears of a status line.
    ui_->statusPanel->setAccessibleName(text);
}

QString TMain::StatusText() const {
    return ui_->statusPanel->text();
}

void TMain::ShowListenerProblem() {
    if (!portHeldText_.isEmpty()) {
        SetStatusText(portHeldText_);
    }
}

void TMain::Scanned1UDPRead(std::string_view datagram, const net::Binding& /*binding*/,
                            const net::Arrival& arrival) {
    replies_->Handle(datagram, arrival);
}

std::optional<int> TMain::SelectedRow() const {
    const QModelIndexList rows = ui_->QBXlist->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::nullopt : std::optional<int>(table_->ModelRow(rows.first().row()));
}

void TMain::QBXlistSelectItem() {
    const bool selected = SelectedRow().has_value();
    for (QAction* action : {ui_->Connect, ui_->Configure, ui_->Reboot, ui_->PowerOff,
                            ui_->FactoryDefaults, ui_->Copy, ui_->CopyIp, ui_->CopyMac}) {
        action->setEnabled(selected);
    }
}

// Reboot keeps its state: Rescan and the Configure wait leave it alone.
void TMain::SetWaitActionsEnabled(bool enabled) {
    for (QAction* action : {ui_->Connect, ui_->Configure, ui_->PowerOff, ui_->FactoryDefaults}) {
        action->setEnabled(enabled);
    }
}

void TMain::RescanExecute() {
    // Selection and current row go first, so that the reset moves nothing in the view.
    ui_->QBXlist->selectionModel()->clear();
    appliances_->Clear();
    client_.SendDiscover();
    SetWaitActionsEnabled(false);
}

void TMain::ConfigureExecute() {
    operations_->Configure();
}

void TMain::ConnectExecute() {
    operations_->Connect();
}

void TMain::RebootExecute() {
    operations_->Reboot();
}

void TMain::PowerOffExecute() {
    operations_->PowerOff();
}

void TMain::FactoryDefaultsExecute() {
    operations_->FactoryDefaults();
}

// Runs the event loop until Timer1 stops: by any recognised reply, or by its own time-out.
void TMain::WaitForResponse() {
    SetStatusText(QStringLiteral("Waiting for response ..."));
    const ScopeExit clearStatus([this] {
        wait_->Stop();
        SetStatusText(QString());
    });
    SetWaitActionsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeExit restore([this] {
        SetWaitActionsEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    wait_->Run();
}

void TMain::PopupMenu1Popup() {
    QItemSelectionModel& selection = *ui_->QBXlist->selectionModel();
    const QModelIndexList rows = selection.selectedRows();
    if (!rows.isEmpty()) {
        selection.select(rows.first(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TMain::PopupMenu1AtCurrentRow() {
    QTreeView& list = *ui_->QBXlist;
    const QRect row = list.visualRect(list.currentIndex());
    emit list.customContextMenuRequested(row.isValid() ? row.center()
                                                       : list.viewport()->rect().center());
}

void TMain::AboutExecute() {
    aboutForm_().ShowAbout();
}

void TMain::ExitExecute() {
    close();
}

void TMain::FindExecute() {
    ui_->filterBar->Open();
}

void TMain::CopyExecute() {
    const std::optional<int> row = SelectedRow();
    if (!row) {
        return;
    }
    const ApplianceModel::Row& cells = appliances_->RowAt(*row);
    QApplication::clipboard()->setMimeData(
        RowMimeData(export_command::Header(*appliances_), {cells.begin(), cells.end()}));
}

void TMain::CopyCell(int column) {
    if (const std::optional<int> row = SelectedRow()) {
        QApplication::clipboard()->setText(
            appliances_->Text(*row, static_cast<ApplianceModel::Column>(column)));
    }
}

void TMain::CopyIpExecute() {
    CopyCell(ApplianceModel::ConfigIP);
}

void TMain::CopyMacExecute() {
    CopyCell(ApplianceModel::Mac);
}

void TMain::ExportExecute() {
    export_command::Run(*this, *table_);
}

void TMain::Timer1Timer() {
    dialogs::msgbox::ShowWarning(this, QStringLiteral("No response received from appliance"));
}

void TMain::NoAnswerTimer() {
    if (noAnswerShown_.isEmpty() || StatusText() != noAnswerShown_) {
        statusBeforeNoAnswer_ = StatusText();
    }
    noAnswerShown_ = platform::FromBytes(core::status_texts::NoAnswerText(interfaces_.LastTried()));
    SetStatusText(noAnswerShown_);
}

// A later answer makes "nobody answered" untrue: the status bar shows again what it replaced,
// unless something else has been shown since.
void TMain::ClearNoAnswer() {
    if (!noAnswerShown_.isEmpty() && StatusText() == noAnswerShown_) {
        SetStatusText(statusBeforeNoAnswer_);
    }
    noAnswerShown_.clear();
}

// A double-click anywhere on the list, on a row or not, runs Connect.
bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->QBXlist->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded(this, [this] { ConnectExecute(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

/*
 * Implements the main window: a report-style list of discovered appliances, with the toolbar and
 * filter bar above it and the status bar below. A UDP listener feeds the list, and its datagrams
 * reach this thread as posted work. WM_CREATE builds the controls and core objects in dependency
 * order. SetDialogs must then create the operations before any operation command runs, and
 * ReadRegistryOptions installs the menu bar. Every command, whether from a menu, accelerator,
 * toolbar or the list, passes through Command(), which checks actions_ for the enabled state. A
 * Configure wait runs a nested message loop through Dispatch until a reply or the time-out stops
 * it.
 */
#include "win/frmMain.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <initializer_list>

#include "base/Latin1Wide.h"
#include "core/ApplianceOperations.h"
#include "core/ApplicationTitle.h"
#include "core/ColumnWidths.h"
#include "core/ResponseWait.h"
#include "core/frmUdpClient.h"
#include "net/NetworkInterfaces.h"
#include "net/PortHolder.h"
#include "net/SocketError.h"
#include "net/UdpSender.h"
#include "win/AppIconResource.h"
#include "win/CommandIds.h"
#include "win/MainMenu.h"
#include "win/MessageBoxes.h"
#include "win/RegistryOptions.h"
#include "win/Win32NestedLoop.h"
#include "win/Win32Poster.h"
#include "win/Win32Questions.h"
#include "win/frmAbout.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TMain";
// ApplyDpi scales this and caps it at the monitor's work area. At 192 dpi, 659 by 375 becomes 1318
// by 750.
constexpr int kWidth = 659;  // outer size at 96 dpi
constexpr int kHeight = 375;
// How long a Configure wait lasts before Timer1Timer warns that nothing came back.
constexpr std::chrono::milliseconds kResponseTimeout{10000};

// Enabled only while a row is selected.
constexpr std::initializer_list<WORD> kRowCommands = {
    win::command::kConnect,  win::command::kConfigure,       win::command::kReboot,
    win::command::kPowerOff, win::command::kFactoryDefaults, win::command::kCopy,
    win::command::kCopyIp,   win::command::kCopyMac};
// Disabled by Rescan and the Configure wait; Reboot keeps its state.
constexpr std::initializer_list<WORD> kWaitCommands = {
    win::command::kConnect, win::command::kConfigure, win::command::kPowerOff,
    win::command::kFactoryDefaults};

// MulDiv multiplies in 64 bits and rounds, so 96-dpi pixels scale without overflow. For example, 8
// at 120 dpi gives 10.
int Scaled(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// The application icon at the system's size for `metric` (SM_CXICON, SM_CXSMICON) at the
// system's DPI; the icon file holds the sizes of 100 to 200 % scaling.
HICON AppIcon(HINSTANCE instance, int metric) {
    // The system DPI is used because the class is registered before any window has a DPI of its
    // own.
    const int size = GetSystemMetricsForDpi(metric, GetDpiForSystem());
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON, size, size, 0));
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = AppIcon(instance, SM_CXICON);
    windowClass.hIconSm = AppIcon(instance, SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The button-face brush paints any part of the client area that no child covers.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

TMain::TMain(HINSTANCE instance, TdmUDPClient& client) : instance_(instance), client_(client) {
    RegisterWindowClass(instance, WindowProc);
    // `this` travels as the creation parameter, and WindowProc stores it at WM_NCCREATE. WM_CREATE
    // then runs FormCreate before this call returns, so all the controls exist afterwards.
    CreateWindowExW(0, kWindowClass, base::WideFromLatin1(core::kApplicationTitle).c_str(),
                    WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, nullptr,
                    nullptr, instance, this);
    // Discovery goes out once from each card that can broadcast, less those the user excluded.
    client_.SetDiscoveryCards([this] { return interfaces_.Choice().Choose(); });
}

TMain::~TMain() {
    // The callback is cleared first because it captures `this` and interfaces_, which end with
    // this object.
    client_.SetDiscoveryCards({});
    if (window_ != nullptr) {
        // This is skipped once WM_DESTROY has run, because that handler sets window_ to null.
        DestroyWindow(window_);
    }
    DestroyAcceleratorTable(accelerators_);
}

void TMain::SetDialogs(const Dialogs& dialogs) {
    aboutForm_ = dialogs.AboutForm;
    // The questions take window_ as their owner, so this needs the window created in the
    // constructor.
    questions_ = std::make_unique<win::Win32Questions>(window_, *dialogs.ConfigureForm,
                                                       *dialogs.FactorySettingsForm);
    // The context binds the list, the selected-row lookup, the questions, a URL opener through
    // ShellExecuteW, and the blocking wait.
    operations_ = std::make_unique<core::ApplianceOperations>(
        client_, core::ApplianceOperations::Context{
                     QBXlist.get(), [this] { return SelectedRow(); }, questions_.get(),
                     [this](const std::string& url) {
                         ShellExecuteW(window_, L"open", base::WideFromLatin1(url).c_str(), nullptr,
                                       nullptr, SW_SHOWNORMAL);
                     },
                     [this] { WaitForResponse(); }});
}

void TMain::ReadRegistryOptions() {
    // The power-off option decides both which menu bar is built and whether Power Off and Factory
    // Defaults show on the toolbar.
    powerOff_ = win::ReadPowerOffOption();
    const win::main_menu::MenuBar menus = win::main_menu::MakeMenuBar(powerOff_);
    // The old menu is destroyed only after SetMenu has swapped it out, so the window never holds a
    // freed menu.
    HMENU previous = GetMenu(window_);
    SetMenu(window_, menus.bar);
    if (previous != nullptr) {
        DestroyMenu(previous);
    }
    interfacesMenu_ = menus.interfaces;
    // A new bar starts with its own item states, so the current enabled states are copied onto it.
    actions_.ApplyTo(menus.bar);
    ToolBar1_->ShowPowerOffButtons(powerOff_);
    // The layout is redone because showing or hiding buttons changes the toolbar.
    Layout();
}

void TMain::Dispatch(MSG& message) {
    // Keys typed in the filter field skip the accelerators, so Ctrl+C there copies the field's
    // text rather than a row.
    const bool fieldKey = commands_ != nullptr && commands_->IsFieldKey(message);
    if (!fieldKey && TranslateAcceleratorW(window_, accelerators_, &message) != 0) {
        return;
    }
    // IsDialogMessage gives the modeless About box its Tab and Enter handling. It is tried only
    // after the accelerators.
    if (aboutForm_ != nullptr && IsDialogMessageW(aboutForm_->handle(), &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TMain::SetStatusText(const std::string& text) {
    StatusBar1_->SetText(text);
}

void TMain::ShowListenerProblem() {
    // listenerProblem_ holds the text caught when Activate failed in FormCreate. If the listener
    // started, nothing is shown.
    if (listenerProblem_) {
        win::ShowError(window_, *listenerProblem_);
        // Then the status bar says what it means, and who holds the port where that is known.
        if (*listenerProblem_ == net::kAddressInUse) {
            SetStatusText(net::PortHeldMessage(net::kAppliancePort,
                                               net::FindUdpPortHolder(net::kAppliancePort)));
        }
    }
}

LRESULT CALLBACK TMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before WM_CREATE, so the pointer is in place by the time FormCreate runs.
    // Any message before it goes to DefWindowProc.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception unwinds through the system's frames: it is reported as every handler's is.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        win::ShowError(window, error.what());
    }
    // A handler that threw answers 0 for its message.
    return 0;
}

LRESULT TMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            FormCreate();
            return 0;
        case WM_DESTROY:
            FormDestroy();
            // Clearing the user data makes later messages to the dying window fall through to
            // DefWindowProc.
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            // This ends the program's loop. Inside a nested wait, Win32NestedLoop posts the
            // WM_QUIT again so the outer loop sees it too.
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            // The system's suggested rectangle is applied first. ApplyDpi then resizes to the
            // designed size at the new DPI and keeps this position.
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ApplyDpi();
            return 0;
        }
        case WM_TIMER:
            // wParam is the timer id. WindowTimers ignores ids of timers that no longer exist.
            timers_->Fire(wParam);
            return 0;
        case WM_COMMAND:
            // The filter field's notices come as commands too.
            if (commands_ == nullptr ||
                !commands_->FieldNotice(HIWORD(wParam), reinterpret_cast<HWND>(lParam))) {
                // Only when the filter field did not claim the notice is it treated as a menu,
                // toolbar or accelerator command.
                Command(LOWORD(wParam));
            }
            return 0;
        case WM_SETFOCUS:
            // The list holds the focus, so menus and dialogs hand it back to the list.
            SetFocus(QBXlist_);
            return 0;
        case WM_SETCURSOR:
            // During a Configure wait, the wait cursor covers the whole window. Otherwise the
            // default handling shows the class cursor.
            if (waiting_) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_INITMENUPOPUP:
            // Each popup gets the current enabled states just before it opens, and the interfaces
            // submenu is also rebuilt then.
            actions_.ApplyTo(reinterpret_cast<HMENU>(wParam));
            if (reinterpret_cast<HMENU>(wParam) == interfacesMenu_) {
                interfaces_.Refill(interfacesMenu_);
            }
            return 0;
        case WM_CONTEXTMENU:
            // Only right-clicks and context keys on the list get the row menu.
            if (reinterpret_cast<HWND>(wParam) == QBXlist_) {
                ShowPopupMenu1(lParam);
                return 0;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
        case win::kRunPostedWork:
            // Runs the work that the UDP listener's poster sent to this thread, and frees it.
            win::RunPostedWork(lParam);
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            LRESULT result = 0;
            // A toolbar button's tooltip; other tooltips are their controls' own.
            const wchar_t* hint = header->code == TTN_GETDISPINFOW
                                      ? win::ToolBar1::Hint(static_cast<WORD>(header->idFrom))
                                      : nullptr;
            if (hint != nullptr) {
                // The toolbar asks by button id, which is the command, so Hint() can answer. The
                // text is static, so the pointer stays valid.
                reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = const_cast<wchar_t*>(hint);
            } else if (table_ != nullptr && table_->Notify(*header, result)) {
                return result;
            } else if (header->hwndFrom != QBXlist_) {
                return 0;
            } else if (header->code == LVN_ITEMCHANGED || header->code == LVN_ODSTATECHANGED) {
                // Both the single-item notice and the owner-data range notice re-check the
                // selection.
                QBXlistSelectItem();
            } else if (header->code == NM_DBLCLK || header->code == NM_RETURN) {
                // This goes through Command, so a disabled Connect makes a double-click or Enter
                // do nothing.
                Command(win::command::kConnect);
            }
            return 0;
        }
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TMain::FormCreate() {
    // An owner-data list holds no items of its own and asks the table for its rows. It allows
    // single selection only.
    QBXlist_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                   LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                               0, 0, 0, 0, window_, nullptr, instance_, nullptr);
    ListView_SetExtendedListViewStyle(QBXlist_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // Columns get their titles here and their widths in ApplyDpi.
    for (int column = 0; column < core::kColumnCount; ++column) {
        std::wstring title =
            base::WideFromLatin1(core::kColumnTitles[static_cast<std::size_t>(column)]);
        LVCOLUMNW heading{};
        heading.mask = LVCF_TEXT | LVCF_SUBITEM;
        heading.pszText = title.data();
        heading.iSubItem = column;
        ListView_InsertColumn(QBXlist_, column, &heading);
    }
    SetWindowTextW(QBXlist_, L"Appliances");
    // The order matters: timers come before the list that uses them, the list before the table,
    // and the table before the commands. ApplyDpi then needs the status bar and the commands.
    ToolBar1_ = std::make_unique<win::ToolBar1>(window_, instance_);
    StatusBar1_ = std::make_unique<win::StatusBar>(window_, instance_);
    accelerators_ = win::main_menu::MakeAccelerators();
    timers_ = std::make_unique<win::WindowTimers>(window_);
    QBXlist = std::make_unique<core::ApplianceList>(*timers_, collator_);
    table_ = std::make_unique<win::ApplianceTable>(QBXlist_, instance_, *QBXlist, collator_,
                                                   [this] { ShowRowCount(); });
    commands_ = std::make_unique<win::TableCommands>(window_, instance_, *table_);
    ApplyDpi();
    // No row is selected yet, so the row commands start disabled.
    SetEnabled(kRowCommands, false);

    // The nested loop dispatches through Dispatch, as the main loop does, so accelerators and the
    // About box keep working during a wait.
    nestedLoop_ =
        std::make_unique<win::Win32NestedLoop>([this](MSG& message) { Dispatch(message); });
    wait_ = std::make_unique<core::ResponseWait>(*timers_, *nestedLoop_, kResponseTimeout,
                                                 [this] { Timer1Timer(); });
    // Any recognised reply, from any appliance, ends a Configure wait.
    replies_ = std::make_unique<core::ReplyHandler>(*QBXlist, client_, [this] { wait_->Stop(); });
    ShowRowCount();
    // Datagrams are handed to this window's thread through WindowPoster. They reach
    // Scanned1UDPRead as kRunPostedWork messages.
    Scanned1_ = std::make_unique<net::UdpListener>(
        win::WindowPoster(window_),
        [this](std::string_view datagram, const net::Binding&, const net::Arrival& arrival) {
            Scanned1UDPRead(datagram, arrival);
        });
    // A failed bind does not stop the window from opening. Its text is kept for
    // ShowListenerProblem.
    try {
        Scanned1_->Activate();
    } catch (const std::exception& error) {
        listenerProblem_ = error.what();
    }
}

void TMain::FormDestroy() {
    // The listener goes first so that no further work is posted. The commands go next, before the
    // table they refer to.
    Scanned1_.reset();
    commands_.reset();
    table_.reset();
    if (font_ != nullptr) {
        DeleteObject(font_);
        font_ = nullptr;
    }
}

void TMain::Scanned1UDPRead(std::string_view datagram, const net::Arrival& arrival) {
    replies_->Handle(datagram, arrival);
}

void TMain::ApplyDpi() {
    // Everything below scales from this window's current DPI.
    const UINT dpi = GetDpiForWindow(window_);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0, dpi);
    // The new font is made from the system's message font at this DPI. The old font is deleted
    // only after the controls have been given the new one.
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    for (HWND child : {QBXlist_, StatusBar1_->handle()}) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = font;
    if (commands_ != nullptr) {
        commands_->Filter().SetFont(font);
    }
    // Every column is reset to its designed width, and Layout then stretches the fill column.
    for (int column = 0; column < core::kColumnCount; ++column) {
        ListView_SetColumnWidth(QBXlist_, column,
                                Scaled(core::kColumnWidths[static_cast<std::size_t>(column)], dpi));
    }
    if (table_ != nullptr) {
        table_->ApplyDpi(dpi);
    }
    // The designed size at this DPI, no larger than the screen's work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // On a small screen the scaled size is cut to the work area. For example, 1318 by 750 at 192
    // dpi shrinks to fit.
    SetWindowPos(window_, nullptr, 0, 0, std::min(Scaled(kWidth, dpi), int{work.right - work.left}),
                 std::min(Scaled(kHeight, dpi), int{work.bottom - work.top}),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
}

void TMain::Layout() {
    // There is nothing to place until FormCreate has made the list.
    if (QBXlist_ == nullptr) {
        return;
    }
    const UINT dpi = GetDpiForWindow(window_);
    RECT client{};
    GetClientRect(window_, &client);
    // Stacking from the top: the toolbar, the filter bar just under it, and then the list, which
    // takes what the status bar leaves.
    const int toolBarHeight = ToolBar1_->Layout(dpi);
    const int barHeight = StatusBar1_->Layout(dpi);
    const int filterHeight =
        commands_ != nullptr ? commands_->Filter().Layout(toolBarHeight, client.right, dpi) : 0;
    const int top = toolBarHeight + filterHeight;
    // The height is clamped to 0 when the window is shorter than its bars.
    const int listHeight = client.bottom - top - barHeight;
    MoveWindow(QBXlist_, 0, top, client.right, listHeight > 0 ? listHeight : 0, TRUE);

    RECT view{};
    GetClientRect(QBXlist_, &view);
    int others = 0;
    for (int column = 0; column < core::kColumnCount; ++column) {
        if (column != core::kFillColumn) {
            others += ListView_GetColumnWidth(QBXlist_, column);
        }
    }
    // The fill column takes the width the other columns leave, but never less than its scaled
    // design width. With a 600-pixel view and 450 used by the others, it gets 150 unless its
    // minimum is larger.
    const int fill = view.right - others;
    const int minimum = Scaled(core::kColumnWidths[core::kFillColumn], dpi);
    ListView_SetColumnWidth(QBXlist_, core::kFillColumn, fill > minimum ? fill : minimum);
}

void TMain::ShowRowCount() {
    StatusBar1_->SetCount(table_->ShownCount(), table_->TotalCount(), table_->IsFiltering());
}

void TMain::Command(WORD command) {
    // Every route into a command passes here, so a disabled command is ignored whatever sent it.
    if (!actions_.IsEnabled(command)) {
        return;
    }
    switch (command) {
        case win::command::kRescan:
            RescanExecute();
            break;
        case win::command::kConfigure:
            ConfigureExecute();
            break;
        case win::command::kConnect:
            ConnectExecute();
            break;
        case win::command::kReboot:
            RebootExecute();
            break;
        case win::command::kPowerOff:
            PowerOffExecute();
            break;
        case win::command::kFactoryDefaults:
            FactoryDefaultsExecute();
            break;
        case win::command::kAbout:
            AboutExecute();
            break;
        case win::command::kExit:
            ExitExecute();
            break;
        default:
            // Any other id goes to the interfaces menu first and then to the table commands.
            if (!interfaces_.Command(command)) {
                commands_->Command(command);
            }
            break;
    }
}

void TMain::SetEnabled(std::initializer_list<WORD> commands, bool enabled) {
    // actions_ holds the state. The toolbar and the current menu bar are updated from it here, and
    // popups are updated when they open.
    actions_.SetEnabled(commands, enabled);
    for (WORD command : commands) {
        ToolBar1_->SetEnabled(command, enabled);
    }
    if (HMENU bar = GetMenu(window_)) {
        actions_.ApplyTo(bar);
    }
}

std::optional<int> TMain::SelectedRow() const {
    return table_ != nullptr ? table_->SelectedRow() : std::nullopt;
}

void TMain::QBXlistSelectItem() {
    SetEnabled(kRowCommands, SelectedRow().has_value());
}

// At the mouse, or for Shift+F10 and the menu key (no position) at the selected row.
void TMain::ShowPopupMenu1(LPARAM at) {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // (-1, -1) is how WM_CONTEXTMENU marks a request from the keyboard.
    if (point.x == -1 && point.y == -1) {
        RECT row{};
        const int selected = ListView_GetNextItem(QBXlist_, -1, LVNI_SELECTED);
        if (selected < 0 || !ListView_GetItemRect(QBXlist_, selected, &row, LVIR_LABEL)) {
            // With no selected row, or no rectangle for it, the menu opens at the middle of the
            // list.
            GetClientRect(QBXlist_, &row);
        }
        point = {row.left + (row.right - row.left) / 2, row.top + (row.bottom - row.top) / 2};
        // The centre is in list-client coordinates, but TrackPopupMenu needs screen coordinates.
        ClientToScreen(QBXlist_, &point);
    }
    HMENU menu = win::main_menu::MakeListMenu(powerOff_);
    actions_.ApplyTo(menu);
    // Without TPM_RETURNCMD, the chosen item comes back as WM_COMMAND to window_, where Command()
    // runs it. The menu is then freed.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, window_, nullptr);
    DestroyMenu(menu);
}

void TMain::RescanExecute() {
    // Index -1 clears selection and focus on every row before the list is emptied.
    ListView_SetItemState(QBXlist_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    QBXlist->Clear();
    client_.SendDiscover();
    // The wait commands stay off until a selection change enables the row commands again. Reboot
    // keeps its state.
    SetEnabled(kWaitCommands, false);
}

void TMain::ConfigureExecute() {
    // operations_ exists only after SetDialogs has run.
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

void TMain::AboutExecute() {
    aboutForm_->ShowAbout();
}

void TMain::ExitExecute() {
    // Destroying the window runs WM_DESTROY, which posts WM_QUIT.
    DestroyWindow(window_);
}

// Runs the message loop until Timer1 stops: by any recognised reply, or by its own time-out.
void TMain::WaitForResponse() {
    // wait_->Run() spins a nested loop, so messages, replies and timers are still handled while
    // this call blocks.
    SetStatusText("Waiting for response ...");
    SetEnabled(kWaitCommands, false);
    waiting_ = true;
    // The cursor is set at once, because WM_SETCURSOR only comes with the next mouse movement.
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    wait_->Run();
    waiting_ = false;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SetEnabled(kWaitCommands, true);
    SetStatusText("");
}

void TMain::Timer1Timer() {
    // The wait's time-out calls this when no reply has arrived within kResponseTimeout.
    win::ShowWarning(window_, "No response received from appliance");
}

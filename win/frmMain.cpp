#include "win/frmMain.h"

#include <array>
#include <exception>

#include "base/Latin1Wide.h"
#include "core/ApplicationTitle.h"
#include "core/frmUdpClient.h"
#include "net/NetworkInterfaces.h"
#include "win/MessageBoxes.h"
#include "win/RegistryOptions.h"
#include "win/Win32Poster.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TMain";
constexpr int kWidth = 659;  // outer size at 96 dpi
constexpr int kHeight = 375;
// At 96 dpi, in column order; ServerRef takes what the others leave, never less than its own.
constexpr std::array<int, core::kColumnCount> kColumnWidths = {110, 70, 100, 100, 100, 80, 0, 160};

int Scaled(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

TMain::TMain(HINSTANCE instance, TdmUDPClient& client) : instance_(instance), client_(client) {
    RegisterWindowClass(instance, WindowProc);
    CreateWindowExW(0, kWindowClass, base::WideFromLatin1(core::kApplicationTitle).c_str(),
                    WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, nullptr,
                    nullptr, instance, this);
    // Discovery goes out once from each card that can broadcast.
    client_.SetDiscoveryCards([] { return DiscoveryCards{net::BroadcastInterfaces(), false}; });
}

TMain::~TMain() {
    client_.SetDiscoveryCards({});
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void TMain::ReadRegistryOptions() {
    powerOff_ = win::ReadPowerOffOption();
}

void TMain::SetStatusText(const std::string& text) {
    StatusBar1_->SetText(text);
}

bool TMain::TranslateKeys(MSG& message) {
    return commands_ != nullptr && commands_->TranslateKeys(message);
}

void TMain::ShowListenerProblem() {
    if (listenerProblem_) {
        win::ShowError(window_, *listenerProblem_);
    }
}

LRESULT CALLBACK TMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    return 0;
}

LRESULT TMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            FormCreate();
            return 0;
        case WM_DESTROY:
            FormDestroy();
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ApplyDpi();
            return 0;
        }
        case WM_TIMER:
            timers_->Fire(wParam);
            return 0;
        case win::kRunPostedWork:
            win::RunPostedWork(lParam);
            return 0;
        case WM_COMMAND:
            if (commands_ != nullptr && commands_->Command(LOWORD(wParam), HIWORD(wParam),
                                                           reinterpret_cast<HWND>(lParam))) {
                return 0;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (table_ != nullptr && table_->Notify(*reinterpret_cast<NMHDR*>(lParam), result)) {
                return result;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
        }
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TMain::FormCreate() {
    QBXlist_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                   LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                               0, 0, 0, 0, window_, nullptr, instance_, nullptr);
    ListView_SetExtendedListViewStyle(QBXlist_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int column = 0; column < core::kColumnCount; ++column) {
        std::wstring title =
            base::WideFromLatin1(core::kColumnTitles[static_cast<std::size_t>(column)]);
        LVCOLUMNW spec{};
        spec.mask = LVCF_TEXT | LVCF_SUBITEM;
        spec.pszText = title.data();
        spec.iSubItem = column;
        ListView_InsertColumn(QBXlist_, column, &spec);
    }
    StatusBar1_ = std::make_unique<win::StatusBar>(window_, instance_);

    timers_ = std::make_unique<win::WindowTimers>(window_);
    QBXlist = std::make_unique<core::ApplianceList>(*timers_, collator_);
    table_ = std::make_unique<win::ApplianceTable>(QBXlist_, instance_, *QBXlist, collator_,
                                                   [this] { ShowRowCount(); });
    commands_ = std::make_unique<win::TableCommands>(window_, instance_, *table_);
    ApplyDpi();
    replies_ = std::make_unique<core::ReplyHandler>(*QBXlist, client_, [] {});
    ShowRowCount();
    Scanned1_ = std::make_unique<net::UdpListener>(
        win::WindowPoster(window_),
        [this](std::string_view datagram, const net::Binding&, const net::Arrival& arrival) {
            Scanned1UDPRead(datagram, arrival);
        });
    try {
        Scanned1_->Activate();
    } catch (const std::exception& error) {
        listenerProblem_ = error.what();
    }
}

void TMain::FormDestroy() {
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
    const UINT dpi = GetDpiForWindow(window_);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0, dpi);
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
    for (int column = 0; column < core::kColumnCount; ++column) {
        ListView_SetColumnWidth(QBXlist_, column,
                                Scaled(kColumnWidths[static_cast<std::size_t>(column)], dpi));
    }
    if (table_ != nullptr) {
        table_->ApplyDpi(dpi);
    }
    SetWindowPos(window_, nullptr, 0, 0, Scaled(kWidth, dpi), Scaled(kHeight, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
}

void TMain::Layout() {
    if (QBXlist_ == nullptr) {
        return;
    }
    const UINT dpi = GetDpiForWindow(window_);
    RECT client{};
    GetClientRect(window_, &client);
    const int barHeight = StatusBar1_->Layout(dpi);
    const int filterHeight =
        commands_ != nullptr ? commands_->Filter().Layout(client.right, dpi) : 0;
    const int listHeight = client.bottom - barHeight - filterHeight;
    MoveWindow(QBXlist_, 0, filterHeight, client.right, listHeight > 0 ? listHeight : 0, TRUE);

    RECT view{};
    GetClientRect(QBXlist_, &view);
    int others = 0;
    for (int column = 0; column < core::kColumnCount; ++column) {
        if (column != core::ServerRef) {
            others += ListView_GetColumnWidth(QBXlist_, column);
        }
    }
    const int fill = view.right - others;
    const int minimum = Scaled(kColumnWidths[core::ServerRef], dpi);
    ListView_SetColumnWidth(QBXlist_, core::ServerRef, fill > minimum ? fill : minimum);
}

void TMain::ShowRowCount() {
    StatusBar1_->SetCount(table_->ShownCount(), table_->TotalCount(), table_->IsFiltering());
}

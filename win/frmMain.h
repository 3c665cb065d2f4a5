#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ApplianceList.h"
#include "core/ReplyHandler.h"
#include "core/WindowsCollator.h"
#include "net/UdpListener.h"
#include "win/ApplianceTable.h"
#include "win/StatusBar.h"
#include "win/TableCommands.h"
#include "win/Win32Timers.h"

class TdmUDPClient;

// The main window: the appliance list as an owner-data report ListView in the table's order,
// with its tools (filter, copy, export), and the status bar. It owns the listener, whose deliveries it takes on its own thread.
class TMain {
public:
    TMain(HINSTANCE instance, TdmUDPClient& client);
    ~TMain();
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    HWND handle() const { return window_; }
    void ReadRegistryOptions();
    bool PowerOff() const { return powerOff_; }
    void SetStatusText(const std::string& text);
    // The window's keyboard shortcuts; true when `message` was one.
    bool TranslateKeys(MSG& message);
    // Shows why the listener did not open, if it did not.
    void ShowListenerProblem();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void FormCreate();
    void FormDestroy();
    void Scanned1UDPRead(std::string_view datagram, const net::Arrival& arrival);
    void ApplyDpi();
    void Layout();
    void ShowRowCount();

    HINSTANCE instance_;
    TdmUDPClient& client_;
    HWND window_ = nullptr;
    HWND QBXlist_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<win::StatusBar> StatusBar1_;
    std::unique_ptr<win::WindowTimers> timers_;
    core::WindowsCollator collator_;
    std::unique_ptr<core::ApplianceList> QBXlist;
    std::unique_ptr<win::ApplianceTable> table_;
    std::unique_ptr<win::TableCommands> commands_;
    std::unique_ptr<core::ReplyHandler> replies_;
    std::unique_ptr<net::UdpListener> Scanned1_;
    std::optional<std::string> listenerProblem_;
    bool powerOff_ = false;
};

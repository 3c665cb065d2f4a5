#pragma once

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ApplianceList.h"
#include "core/ReplyHandler.h"
#include "core/WindowsCollator.h"
#include "net/UdpListener.h"
#include "win/ApplianceTable.h"
#include "win/CommandIds.h"
#include "win/CommandStates.h"
#include "win/InterfaceMenu.h"
#include "win/StatusBar.h"
#include "win/TableCommands.h"
#include "win/ToolBar1.h"
#include "win/Win32Timers.h"

class TdmUDPClient;
class TAboutForm;
class TConfigureForm;
class TFactorySettingsForm;

namespace core {
class ApplianceOperations;
class ResponseWait;
}  // namespace core

namespace win {
class Win32NestedLoop;
class Win32Questions;
}  // namespace win

// The main window: the appliance list as an owner-data report ListView in the table's order,
// with its tools (filter, copy, export), the menus, the toolbar, the operations and the status
// bar. It owns the listener, whose deliveries it takes on its own thread.
class TMain {
public:
    TMain(HINSTANCE instance, TdmUDPClient& client);
    ~TMain();
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    // The dialogs, created after the window, which the commands show.
    struct Dialogs {
        TConfigureForm* ConfigureForm;
        TAboutForm* AboutForm;
        TFactorySettingsForm* FactorySettingsForm;
    };

    HWND handle() const { return window_; }
    void SetDialogs(const Dialogs& dialogs);
    void ReadRegistryOptions();
    bool PowerOff() const { return powerOff_; }
    void SetStatusText(const std::string& text);
    // Shows why the listener did not open, if it did not.
    void ShowListenerProblem();
    // Hands one message of any message loop on this thread to its window, the shortcuts first.
    void Dispatch(MSG& message);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void FormCreate();
    void FormDestroy();
    void Scanned1UDPRead(std::string_view datagram, const net::Arrival& arrival);
    void ApplyDpi();
    void Layout();
    void ShowRowCount();
    void Command(WORD command);
    void SetEnabled(std::initializer_list<WORD> commands, bool enabled);
    std::optional<int> SelectedRow() const;
    void QBXlistSelectItem();
    void ShowPopupMenu1(LPARAM at);
    void RescanExecute();
    void ConfigureExecute();
    void ConnectExecute();
    void RebootExecute();
    void PowerOffExecute();
    void FactoryDefaultsExecute();
    void AboutExecute();
    void ExitExecute();
    void WaitForResponse();
    void Timer1Timer();

    HINSTANCE instance_;
    TdmUDPClient& client_;
    HWND window_ = nullptr;
    HWND QBXlist_ = nullptr;
    HFONT font_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HMENU interfacesMenu_ = nullptr;  // the Actions menu's Interfaces submenu, for the cards
    win::InterfaceMenu interfaces_{win::command::kInterfacesFirst, win::command::kInterfacesLast};
    win::CommandStates actions_;
    std::unique_ptr<win::ToolBar1> ToolBar1_;
    std::unique_ptr<win::StatusBar> StatusBar1_;
    std::unique_ptr<win::WindowTimers> timers_;
    core::WindowsCollator collator_;
    std::unique_ptr<core::ApplianceList> QBXlist;
    std::unique_ptr<win::ApplianceTable> table_;
    std::unique_ptr<win::TableCommands> commands_;
    std::unique_ptr<win::Win32NestedLoop> nestedLoop_;
    std::unique_ptr<core::ResponseWait> wait_;
    bool waiting_ = false;
    std::unique_ptr<core::ReplyHandler> replies_;
    std::unique_ptr<win::Win32Questions> questions_;
    std::unique_ptr<core::ApplianceOperations> operations_;
    TAboutForm* aboutForm_ = nullptr;
    std::unique_ptr<net::UdpListener> Scanned1_;
    std::optional<std::string> listenerProblem_;
    bool powerOff_ = false;
};

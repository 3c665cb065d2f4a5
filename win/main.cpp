#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <memory>
#include <optional>

#include "core/ApplicationTitle.h"
#include "core/VersionInfo.h"
#include "core/frmUdpClient.h"
#include "net/LocalAddresses.h"
#include "net/UdpSender.h"
#include "win/MessageBoxes.h"
#include "win/SingleInstance.h"
#include "win/frmMain.h"

namespace {

// GetMessageW returns 0 on WM_QUIT and -1 on failure, and both end the loop; after WM_QUIT, wParam
// carries the exit code.
int RunMessageLoop(TMain& Main) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        Main.Dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    // Held in an optional so the mutex can be released right after the message loop, while Main
    // and the client still exist.
    std::optional<win::InstanceMutex> instanceMutex(std::in_place);
    if (!instanceMutex->IsFirst()) {
        ActivatePreviousInstance(core::kApplicationTitle);
        return 0;
    }
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    // No password prompt yet: a challenge is left unanswered.
    TdmUDPClient dmUDPClient(
        std::make_unique<net::UdpSender>(),
        [](const std::string&, const std::string&, bool, std::string&) { return false; },
        [](const std::string& line) { OutputDebugStringA(line.c_str()); }, net::LocalIPv4Addresses);
    TMain Main(instance, dmUDPClient);
    Main.ReadRegistryOptions();
    if (const auto version = core::OwnVersionInfo(); version && version->legalCopyright) {
        Main.SetStatusText(*version->legalCopyright);
    }
    Main.ShowListenerProblem();
    // A failed discovery is only reported, and the window still opens.
    try {
        dmUDPClient.SendDiscover();
    } catch (const std::exception& error) {
        win::ShowError(Main.handle(), error.what());
    }
    ShowWindow(Main.handle(), show);
    const int status = RunMessageLoop(Main);
    instanceMutex.reset();
    return status;
}

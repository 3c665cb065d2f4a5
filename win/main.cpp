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
#include "win/frmAbout.h"
#include "win/frmConfigure.h"
#include "win/frmFactorySettings.h"
#include "win/frmMain.h"
#include "win/uInputQuery.h"

namespace {

int RunMessageLoop(TMain& Main) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        Main.Dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    std::optional<win::InstanceMutex> instanceMutex(std::in_place);
    if (!instanceMutex->IsFirst()) {
        ActivatePreviousInstance(core::kApplicationTitle);
        return 0;
    }
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    // The query box comes last, so a prompt finds it only once it exists.
    std::unique_ptr<TQueryBox> QueryBox;
    TdmUDPClient dmUDPClient(
        std::make_unique<net::UdpSender>(),
        [&QueryBox](const std::string& caption, const std::string& prompt, bool masked,
                    std::string& value) {
            return QueryBox != nullptr && QueryBox->QueryValue(caption, prompt, masked, value);
        },
        [](const std::string& line) { OutputDebugStringA(line.c_str()); }, net::LocalIPv4Addresses);
    TMain Main(instance, dmUDPClient);
    TConfigureForm ConfigureForm(instance, dmUDPClient);
    TAboutForm AboutForm(instance);
    TFactorySettingsForm FactorySettingsForm(instance, dmUDPClient);
    QueryBox = std::make_unique<TQueryBox>(instance);
    Main.SetDialogs({&ConfigureForm, &AboutForm, &FactorySettingsForm});
    Main.ReadRegistryOptions();
    if (const auto version = core::OwnVersionInfo(); version && version->legalCopyright) {
        Main.SetStatusText(*version->legalCopyright);
    }
    Main.ShowListenerProblem();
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

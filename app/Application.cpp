#include "app/Application.h"

#include "dialogs/ErrorGuard.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "dialogs/uInputQuery.h"
#include "net/LocalAddresses.h"
#include "platform/DebugOutput.h"
#include "protocol/frmUdpClient.h"

Application::Application(std::unique_ptr<net::DatagramSender> scanner, TMain::Settings settings) {
    // The query box comes last, so the prompt finds it only once it exists.
    auto queryValue = [this](const std::string& caption, const std::string& prompt, bool masked,
                             std::string& value) {
        // Until QueryBox_ is created at the end of the constructor, any prompt answers false and
        // no value is given.
        return QueryBox_ != nullptr && QueryBox_->QueryValue(caption, prompt, masked, value);
    };
    dmUDPClient_ = std::make_unique<TdmUDPClient>(std::move(scanner), queryValue,
                                                  platform::DebugOutput, net::LocalIPv4Addresses);
    Main_ = std::make_unique<TMain>(*dmUDPClient_, std::move(settings));
    ConfigureForm_ = std::make_unique<TConfigureForm>(*dmUDPClient_);
    AboutForm_ = std::make_unique<TAboutForm>();
    // The About box stays open on its own; closing the main window still ends the program.
    AboutForm_->setAttribute(Qt::WA_QuitOnClose, false);
    FactorySettingsForm_ = std::make_unique<TFactorySettingsForm>(*dmUDPClient_);
    QueryBox_ = std::make_unique<TQueryBox>();
    Main_->SetDialogs({ConfigureForm_.get(), AboutForm_.get(), FactorySettingsForm_.get()});
}

Application::~Application() = default;

void Application::Start() {
    Main_->ReadRegistryOptions();
    Main_->SetStatusText(AboutForm_->CopyrightText());
    // A failing first discovery is handled by RunGuarded with the main window, and the window is
    // still shown afterwards.
    RunGuarded(Main_.get(), [this] { dmUDPClient_->SendDiscover(); });
    Main_->show();
}

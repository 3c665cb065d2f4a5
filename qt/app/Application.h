#pragma once

#include <memory>

#include "app/frmMain.h"

class TAboutForm;
class TConfigureForm;
class TFactorySettingsForm;
class TQueryBox;
class TdmUDPClient;

namespace net {
class DatagramSender;
}

// The program's objects, created in the order start-up requires: request sender, main window
// (which opens the listener), configure dialog, About box, factory defaults dialog, query box.
// Destruction runs the other way round from the main window, so the listener closes first and
// the request sender goes last.
class Application {
public:
    Application(std::unique_ptr<net::DatagramSender> scanner, TMain::Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the option, shows the copyright line, broadcasts the first discovery request and
    // shows the main window. A send error is shown and start-up goes on.
    void Start();

    TdmUDPClient& dmUDPClient() { return *dmUDPClient_; }
    TMain& Main() { return *Main_; }
    TConfigureForm& ConfigureForm() { return *ConfigureForm_; }
    TAboutForm& AboutForm() { return *AboutForm_; }
    TFactorySettingsForm& FactorySettingsForm() { return *FactorySettingsForm_; }
    TQueryBox& QueryBox() { return *QueryBox_; }

private:
    // Declared in reverse order of destruction.
    std::unique_ptr<TdmUDPClient> dmUDPClient_;
    std::unique_ptr<TQueryBox> QueryBox_;
    std::unique_ptr<TFactorySettingsForm> FactorySettingsForm_;
    std::unique_ptr<TAboutForm> AboutForm_;
    std::unique_ptr<TConfigureForm> ConfigureForm_;
    std::unique_ptr<TMain> Main_;
    bool mainClosed_ = false;
};

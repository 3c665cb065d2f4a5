#pragma once

#include <exception>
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

// The program's objects: the request sender, then the main window, which opens the listener.
// The first discovery request goes out as soon as the listener is bound. The dialogs (configure
// dialog, About box, factory defaults dialog, query box) are made at their first use: most runs
// open none of them. Destruction runs the other way round from the main window, so the listener
// closes first and the request sender goes last.
class Application {
public:
    Application(std::unique_ptr<net::DatagramSender> scanner, TMain::Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the option, shows the copyright line, broadcasts the first discovery request unless
    // it went out already and shows the main window. A send error is shown here either way and
    // start-up goes on.
    void Start();

    TdmUDPClient& dmUDPClient() { return *dmUDPClient_; }
    TMain& Main() { return *Main_; }
    TConfigureForm& ConfigureForm();
    TAboutForm& AboutForm();
    TFactorySettingsForm& FactorySettingsForm();
    TQueryBox& QueryBox();

private:
    void SendFirstDiscover();

    // Declared in reverse order of destruction.
    std::unique_ptr<TdmUDPClient> dmUDPClient_;
    std::unique_ptr<TQueryBox> QueryBox_;
    std::unique_ptr<TFactorySettingsForm> FactorySettingsForm_;
    std::unique_ptr<TAboutForm> AboutForm_;
    std::unique_ptr<TConfigureForm> ConfigureForm_;
    std::unique_ptr<TMain> Main_;
    bool mainClosed_ = false;
    bool discoverySent_ = false;
    std::exception_ptr discoveryError_;  // of the request sent before Start, shown by Start
};

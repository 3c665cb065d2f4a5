#include "app/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <utility>

#include "core/frmUdpClient.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "dialogs/uInputQuery.h"
#include "net/LocalAddresses.h"
#include "platform/DebugOutput.h"

namespace {

// Calls back when the watched window takes a close event (the main window never refuses one).
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            onClose_();
        }
        return false;
    }

private:
    std::function<void()> onClose_;
};

}  // namespace

Application::Application(std::unique_ptr<net::DatagramSender> scanner, TMain::Settings settings) {
    // The query box comes last, so the prompt finds it only once it exists.
    auto queryValue = [this](const std::string& caption, const std::string& prompt, bool masked,
                             std::string& value) {
        return QueryBox_ != nullptr && !mainClosed_ &&
               QueryBox_->QueryValue(caption, prompt, masked, value);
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

    // Closing the main window ends the program even while a reply's password prompt is open: the
    // quit closes that prompt as Cancel, and a reply handled after the close (one still handed
    // over while the listener stops) gets no prompt, so nothing is sent after the close.
    auto* closeWatcher = new CloseWatcher([this] {
        mainClosed_ = true;
        QCoreApplication::quit();
    });
    closeWatcher->setParent(Main_.get());
    Main_->installEventFilter(closeWatcher);
}

Application::~Application() = default;

void Application::Start() {
    Main_->ReadRegistryOptions();
    Main_->SetStatusText(AboutForm_->CopyrightText());
    Main_->ShowListenerProblem();
    RunGuarded(Main_.get(), [this] { dmUDPClient_->SendDiscover(); });
    Main_->show();
}

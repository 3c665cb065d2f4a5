#include "app/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <memory>
#include <utility>

#include "core/VersionInfo.h"
#include "core/frmUdpClient.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "dialogs/uInputQuery.h"
#include "net/LocalAddresses.h"
#include "platform/DebugOutput.h"

namespace {

// The dialog in `form`, made at the first call.
template <class Form, class... Arguments>
Form& MadeOnce(std::unique_ptr<Form>& form, Arguments&... arguments) {
    if (form == nullptr) {
        form = std::make_unique<Form>(arguments...);
    }
    return *form;
}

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
    auto queryValue = [this](const std::string& caption, const std::string& prompt, bool masked,
                             std::string& value) {
        return !mainClosed_ && QueryBox().QueryValue(caption, prompt, masked, value);
    };
    dmUDPClient_ = std::make_unique<TdmUDPClient>(std::move(scanner), queryValue,
                                                  platform::DebugOutput, net::LocalIPv4Addresses);
    Main_ = std::make_unique<TMain>(*dmUDPClient_, std::move(settings),
                                    [this] { SendFirstDiscover(); });
    Main_->SetDialogs({[this]() -> TConfigureForm& { return ConfigureForm(); },
                       [this]() -> TAboutForm& { return AboutForm(); },
                       [this]() -> TFactorySettingsForm& { return FactorySettingsForm(); }});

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

TConfigureForm& Application::ConfigureForm() {
    return MadeOnce(ConfigureForm_, *dmUDPClient_);
}

TAboutForm& Application::AboutForm() {
    return MadeOnce(AboutForm_);
}

TFactorySettingsForm& Application::FactorySettingsForm() {
    return MadeOnce(FactorySettingsForm_, *dmUDPClient_);
}

TQueryBox& Application::QueryBox() {
    return MadeOnce(QueryBox_);
}

// Runs inside the main window's construction, where no error box may open yet: a send error is
// kept for Start to show where it shows one otherwise.
void Application::SendFirstDiscover() {
    discoverySent_ = true;
    try {
        dmUDPClient_->SendDiscover();
    } catch (...) {
        discoveryError_ = std::current_exception();
    }
}

void Application::Start() {
    Main_->ReadRegistryOptions();
    Main_->SetStatusText(TAboutForm::CopyrightLine(core::OwnVersionInfo()));
    Main_->ShowListenerProblem();
    RunGuarded(Main_.get(), [this] {
        if (!discoverySent_) {
            dmUDPClient_->SendDiscover();
        } else if (discoveryError_ != nullptr) {
            std::rethrow_exception(std::exchange(discoveryError_, nullptr));
        }
    });
    Main_->show();
}

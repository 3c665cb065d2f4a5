/*
 * Gives the test process a private XDG configuration tree, named by its process id and removed at
 * exit, and builds on it the fixture that runs the whole application against a recording sender. A
 * namespace-scope object points XDG_CONFIG_DIRS and XDG_CONFIG_HOME at that tree, so the INI file
 * that WriteOptionFile writes lands where the application looks for it. Each MainWindowTest
 * removes any option file, builds and starts the Application, and waits for its window to become
 * active. Its destructor checks that every armed modal handler has already run. The row helpers
 * flush pending rows before they read the model, so they see what the list will show.
 */
#include "tests/support/MainWindowFixture.h"

#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ApplianceModel.h"
#include "dialogs/uInputQuery.h"
#include "net/Binding.h"
#include "platform/Latin1.h"
#include "protocol/MessageCatalogue.h"

namespace {

// Qt settles the system settings folder at its first use, so it is set before main runs.
class PrivateConfigDirs {
public:
    // The pid suffix stops two test processes running at once from sharing, or removing, each
    // other's folder.
    PrivateConfigDirs()
        : path_(std::filesystem::temp_directory_path() /
                ("app_gui_tests-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_ / "Quorradine");
        ::setenv("XDG_CONFIG_DIRS", path_.c_str(), 1);
        // The user's own settings (the excluded cards) too.
        std::filesystem::create_directories(path_ / "home");
        ::setenv("XDG_CONFIG_HOME", (path_ / "home").c_str(), 1);
    }
    ~PrivateConfigDirs() {
        std::error_code ignored;
        // The error_code overload does not throw, so a failed cleanup at exit cannot raise an
        // exception from a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path OptionFile() const {
        return path_ / "Quorradine" / "TolvarinProxyServer.ini";
    }

private:
    std::filesystem::path path_;
};

// A namespace-scope constant, so its constructor runs during static initialisation, before main
// and before Qt reads any settings.
const PrivateConfigDirs kConfigDirs;

}  // namespace

void WriteOptionFile(std::optional<std::string> lines) {
    const std::filesystem::path file = kConfigDirs.OptionFile();
    if (!lines) {
        // Removing a file that does not exist returns false instead of failing, so clearing twice
        // is harmless.
        std::filesystem::remove(file);
        return;
    }
    // Truncation replaces the whole file, so one test's lines never mix with an earlier write.
    std::ofstream(file, std::ios::trunc) << "[General]\n" << *lines << "\n";
    // Qt rereads a settings file only when its size or time changed: give every write its own.
    static int writes = 0;
    // Each stamp is now plus the write count in seconds: the third write dates the file three
    // seconds ahead, so two writes within one clock tick still differ in time.
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++writes));
}

std::string DiscoverResponse(const ApplianceReply& a) {
    return protocol::BuildRequest("DISCOVER RESPONSE",
                                  {a.mac, a.ip, a.serverRef, a.port, a.secure, a.mask, a.gateway});
}

MainWindowTest::MainWindowTest(const std::function<void(MainWindowSettings&)>& adjust) {
    MainWindowSettings settings;
    // No card to choose from: discovery goes out once, as the routing table picks.
    settings.listInterfaces = [] { return std::vector<net::NetworkInterface>(); };
    settings.listenAddress = "127.0.0.1";
    // Port 0 lets the system choose a free port, so concurrent runs do not clash on the listener.
    settings.listenPort = 0;
    // Links the window asks to open are kept in opened_ for the test to check.
    settings.openUrl = [this](const QUrl& url) { opened_.push_back(url); };
    // adjust runs after the defaults above, so its changes override them.
    if (adjust) {
        adjust(settings);
    }
    // Runs before the Application is built, so an option file left by an earlier test cannot leak
    // into this one.
    WriteOptionFile(std::nullopt);
    // The Application owns the sender, but log_ is shared, so the fixture still reads what was
    // sent.
    app_ = std::make_unique<Application>(std::make_unique<RecordingSender>(log_), settings);
    app_->Start();
    main().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
}

MainWindowTest::~MainWindowTest() {
    // A zero timeout checks without waiting. Any handler still unrun fails the test and is
    // disarmed, so its timer cannot fire after the fixture is gone.
    EXPECT_TRUE(driver_.waitUntilDone(0)) << "a modal the test expected did not show";
}

void MainWindowTest::reply(std::string_view datagram, const net::Arrival& arrival) {
    main().Scanned1UDPRead(datagram, net::Binding{}, arrival);
}

bool MainWindowTest::select(const QString& mac) {
    ApplianceModel& model = main().Appliances();
    // Rows waiting to be shown are flushed first; otherwise a reply handed in just before would
    // not be found yet.
    model.FlushPendingRows();
    const int row = model.ShownRowOf(platform::ToBytes(mac));
    // The caption is compared again, so a row returned for another MAC counts as not found.
    if (row < 0 || model.Text(row, ApplianceModel::Mac) != mac) {
        return false;
    }
    // An invalid index means the proxy filters the row out, and setCurrentIndex then selects
    // nothing, hence the final check.
    const QModelIndex shown = ListIndexOf(main(), row);
    list().setCurrentIndex(shown);
    return shown.isValid() && list().selectionModel()->isRowSelected(shown.row());
}

QStringList MainWindowTest::captions() {
    ApplianceModel& model = main().Appliances();
    model.FlushPendingRows();
    QStringList result;
    // Reads rows in the model's order, not in the list's sorted order.
    for (int row = 0; row < model.rowCount(); ++row) {
        result << model.Text(row, ApplianceModel::Mac);
    }
    return result;
}

QStringList MainWindowTest::row(const QString& mac) {
    ApplianceModel& model = main().Appliances();
    model.FlushPendingRows();
    const int row = model.ShownRowOf(platform::ToBytes(mac));
    QStringList cells;
    // An unknown MAC yields an empty list rather than a failure, so tests can assert on absence.
    if (row >= 0 && model.Text(row, ApplianceModel::Mac) == mac) {
        for (int column = 0; column < ApplianceModel::kColumnCount; ++column) {
            cells << model.Text(row, static_cast<ApplianceModel::Column>(column));
        }
    }
    return cells;
}

void MainWindowTest::answerPrompt(const QString& password) {
    driver_.onNextModal([password](QWidget* modal) {
        auto* box = qobject_cast<TQueryBox*>(modal);
        ASSERT_NE(box, nullptr) << "expected the password prompt";
        box->Edit1->setText(password);
        box->Button1->click();
    });
}

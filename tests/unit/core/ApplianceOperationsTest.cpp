/*
 * Drives the five appliance operations against a real list, a fake question box and a UDP client
 * whose sender only records what would go out. The fixture hands the operations the list, a lambda
 * giving the selected row, the questions fake, a lambda that records opened URLs and a lambda that
 * counts waits. Each test picks a row through selected_ and sets the fake's answers, then calls an
 * operation. It then checks what was asked, opened, waited for and sent.
 */
#include "core/ApplianceOperations.h"

#include <gtest/gtest.h>

#include "core/ApplianceList.h"
#include "core/frmUdpClient.h"
#include "protocol/MessageCatalogue.h"
#include "tests/support/FakeQuestions.h"
#include "tests/support/ListFakes.h"
#include "tests/support/RecordingSender.h"

namespace {

using Strings = std::vector<std::string>;

class ApplianceOperationsTest : public testing::Test {
protected:
    // Adds one row with a fixed port, address, mask and gateway, then calls FlushPendingRows so
    // the row is in the list before an operation reads it by index.
    void discovered(const char* mac, const char* serverRef = "", const char* secure = "No") {
        list_.AddOrRefresh(
            {mac, "8080", "10.0.0.7", "255.0.0.0", "10.0.0.1", serverRef, secure, "eth0"});
        list_.FlushPendingRows();
    }
    Strings sent() const { return log_->sent; }

    core_test::FakeTimers timers_;
    core_test::PunctuationBlindCollator collator_;
    core::ApplianceList list_{timers_, collator_};
    std::shared_ptr<RecordingSender::Log> log_ = std::make_shared<RecordingSender::Log>();
    // The client's callbacks answer false, do nothing and return an empty list, so the recording
    // sender's log is the only place traffic shows.
    TdmUDPClient client_{
        std::make_unique<RecordingSender>(log_),
        [](const std::string&, const std::string&, bool, std::string&) { return false; },
        [](const std::string&) {},
        [] { return std::optional<std::vector<std::string>>(Strings{}); }};
    FakeQuestions questions_;
    // Left empty until a test sets it; an empty optional stands for no selected row.
    std::optional<int> selected_;
    Strings opened_;
    int waits_ = 0;
    core::ApplianceOperations operations_{
        client_,
        {&list_, [this] { return selected_; }, &questions_,
         [this](const std::string& url) { opened_.push_back(url); }, [this] { ++waits_; }}};
};

TEST_F(ApplianceOperationsTest, WithoutASelectedRowEachOperationAsksForOneAndDoesNothing) {
    discovered("02-00-00-00-00-01");
    // Member-function pointers let one loop call all five operations while nothing is selected;
    // each call must only tell the same message, five times in all.
    for (void (core::ApplianceOperations::*operation)() :
         {&core::ApplianceOperations::Configure, &core::ApplianceOperations::Connect,
          &core::ApplianceOperations::Reboot, &core::ApplianceOperations::PowerOff,
          &core::ApplianceOperations::FactoryDefaults}) {
        (operations_.*operation)();
    }
    EXPECT_EQ(questions_.told, Strings(5, "Please select a Tolvarin QBX"));
    EXPECT_TRUE(questions_.confirmations.empty());
    EXPECT_TRUE(questions_.configured.empty());
    EXPECT_TRUE(questions_.factoryDefaults.empty());
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(sent().empty());
}

TEST_F(ApplianceOperationsTest, RebootAndPowerOffSendOnlyWhenConfirmed) {
    // The server reference has spaces around it, and the expected confirmation shows it trimmed as
    // [lab].
    discovered("02-00-00-00-00-01", " lab ");
    selected_ = 0;
    const struct {
        void (core::ApplianceOperations::*operation)();
        const char* confirmation;
        std::string_view request;
    } cases[] = {
        {&core::ApplianceOperations::Reboot,
         "This will reboot Tolvarin QBX 02-00-00-00-00-01 [lab]\r\n"
         "leading to a break in service of a minute or two on that device",
         protocol::kRebootRequest},
        {&core::ApplianceOperations::PowerOff,
         "This will power off Tolvarin QBX 02-00-00-00-00-01 [lab]\r\n"
         "leading to a long-term break in service on that device",
         protocol::kPowerOffRequest},
    };
    // Each case first declines, which must send nothing, and then confirms. Both calls ask, so two
    // identical confirmations are expected and exactly one request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirmation);
        log_->sent.clear();
        questions_.confirmations.clear();
        questions_.confirm = false;
        (operations_.*c.operation)();
        EXPECT_TRUE(sent().empty());
        questions_.confirm = true;
        (operations_.*c.operation)();
        EXPECT_EQ(questions_.confirmations, Strings(2, c.confirmation));
        EXPECT_EQ(sent(), Strings{protocol::BuildRequest(c.request, {"02-00-00-00-00-01"})});
    }
}

// The wait counter rises only when the fake reports a send, giving 0 after the declined call and 1
// after the sent one.
TEST_F(ApplianceOperationsTest, ConfigureFillsTheFormAndWaitsOnlyAfterASend) {
    discovered("02-00-00-00-00-01", "lab");
    selected_ = 0;
    questions_.configureSends = false;
    operations_.Configure();
    EXPECT_EQ(waits_, 0);
    questions_.configureSends = true;
    operations_.Configure();
    EXPECT_EQ(waits_, 1);
    EXPECT_EQ(questions_.configureCaptions, Strings(2, "Configure - 02-00-00-00-00-01 [lab]"));
    const core::ApplianceSettings& form = questions_.configured.back();
    EXPECT_EQ(
        (Strings{form.mac, form.ip, form.mask, form.configPort, form.gateway, form.serverRef}),
        (Strings{"02-00-00-00-00-01", "10.0.0.7", "255.0.0.0", "8080", "10.0.0.1", "lab"}));
}

TEST_F(ApplianceOperationsTest, ConnectOpensTheSelectedRowsConsoleAndFactoryDefaultsAsksForIt) {
    discovered("02-00-00-00-00-02", "", "Yes");
    discovered("02-00-00-00-00-01");
    // Index 1 picks the -02 row, which was added first, so row indexes do not follow the order of
    // adding. Its Secure cell of Yes gives the https URL.
    selected_ = 1;
    operations_.Connect();
    operations_.FactoryDefaults();
    EXPECT_EQ(opened_, Strings{"https://10.0.0.7:8080"});
    EXPECT_EQ(questions_.factoryDefaults, Strings{"02-00-00-00-00-02"});
    EXPECT_TRUE(questions_.told.empty());
}

}  // namespace

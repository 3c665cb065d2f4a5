// The whole reply handler on short scripts of datagrams, prompt answers and the administrator's
// Reboot and Connect, against the real appliance table, request sender and operations. Whatever
// arrives: the
// table keeps one row per MAC (letter case ignored) with six sub-items in caption order, nothing
// is sent but the administrator's requests and one resend after each prompt OK, the prompt is
// never shown twice at once, and no URL leaves the appliance's own address and port.
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/ApplianceModel.h"
#include "base/AsciiText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/HandlerHarness.h"
#include "fuzz/Script.h"
#include "platform/Latin1.h"
#include "protocol/MessageCatalogue.h"

using protocol::ReplyKind;

namespace {

void CheckTable(ApplianceModel& table) {
    table.FlushPendingRows();
    FuzzCheck(table.columnCount() == ApplianceModel::kColumnCount,
              "a row does not have exactly six sub-items");
    std::set<std::string> macs;
    for (int i = 0; i < table.rowCount(); ++i) {
        const QString caption = table.Text(i, ApplianceModel::Mac);
        FuzzCheck(macs.insert(base::Folded(platform::ToBytes(caption))).second,
                  "two rows have the same MAC, letter case ignored");
        FuzzCheck(i == 0 || QString::localeAwareCompare(table.Text(i - 1, ApplianceModel::Mac),
                                                        caption) <= 0,
                  "the rows are not in caption order");
    }
}

// A datagram may send one thing only: the request filed for the challenged MAC, with the token
// for the password just confirmed, after a prompt answered OK.
void CheckDatagram(HandlerHarness& harness, std::string_view datagram,
                   const protocol::NameValueList& filed) {
    const int promptsBefore = harness.prompts;
    const int recognisedBefore = harness.recognised;
    const std::size_t sentBefore = harness.log->sent.size();
    bool denied = false;
    try {
        harness.handler().Handle(datagram);
    } catch (const std::runtime_error& error) {
        FuzzCheck(std::string_view(error.what()) == "Access denied",
                  "a datagram raised an error other than Access denied");
        denied = true;
    }

    const ReplyKind kind = protocol::RecogniseReply(datagram);
    FuzzCheck(harness.recognised - recognisedBefore == (kind == ReplyKind::None ? 0 : 1),
              "the handler does not report exactly the recognised replies");
    const int prompts = harness.prompts - promptsBefore;
    FuzzCheck(prompts <= (kind == ReplyKind::AuthFail ? 1 : 0),
              "a prompt without an authentication failure, or two for one");
    FuzzCheck(denied == (prompts == 1 && !harness.lastAnswer),
              "Access denied does not match a refused prompt");

    const std::size_t sent = harness.log->sent.size() - sentBefore;
    if (prompts == 0 || !harness.lastAnswer) {
        FuzzCheck(sent == 0, "a datagram sent something without a prompt answered OK");
        return;
    }
    const protocol::NameValueList fields = protocol::ParseReply(kind, datagram);
    const std::string request = filed.value(fields.value("MAC"));
    FuzzCheck(sent == (request.empty() ? 0 : 1), "a prompt OK did not resend the filed request");
    if (sent == 1) {
        FuzzCheck(
            harness.log->sent.back() ==
                TdmUDPClient::AddAuthToken(request, fields.value("Challenge"), *harness.lastAnswer),
            "the resend is not the filed request with the token");
    }
}

// A shown row chosen by the payload; none while the table is empty.
std::optional<int> Row(HandlerHarness& harness, std::string_view payload) {
    ApplianceModel& table = harness.table();
    table.FlushPendingRows();
    if (table.rowCount() == 0) {
        return std::nullopt;
    }
    const int index = payload.empty() ? 0 : static_cast<std::uint8_t>(payload.front());
    return index % table.rowCount();
}

void Reboot(HandlerHarness& harness, std::string_view payload, protocol::NameValueList& filed) {
    const std::optional<int> row = Row(harness, payload);
    if (!row) {
        return;
    }
    const std::string mac = harness.table().RowAt(*row)[ApplianceModel::Mac];
    const std::size_t sentBefore = harness.log->sent.size();
    harness.client().SendReboot(mac);
    FuzzCheck(harness.log->sent.size() == sentBefore + 1, "a Reboot did not send one request");
    filed.setValue(mac, protocol::BuildRequest(protocol::kRebootRequest, {mac}));
}

// Cells from the network must not steer the browser: only scheme, host and port are set.
void Connect(HandlerHarness& harness, std::string_view payload) {
    const std::optional<int> row = Row(harness, payload);
    if (!row) {
        return;
    }
    const ApplianceModel& table = harness.table();
    harness.selectedRow = row;
    const std::size_t openedBefore = harness.opened.size();
    harness.operations().Connect();
    if (harness.opened.size() == openedBefore) {
        return;
    }
    const QUrl& url = harness.opened.back();
    const auto cell = [&table, row](ApplianceModel::Column column) {
        return table.Text(*row, column);
    };
    const bool secure = cell(ApplianceModel::SecureConfig) == QStringLiteral("Yes");
    FuzzCheck(url.scheme() == (secure ? QStringLiteral("https") : QStringLiteral("http")),
              "the console URL has the wrong scheme");
    bool numeric = false;
    const int port = cell(ApplianceModel::ConfigPort).toInt(&numeric);
    FuzzCheck(url.host() == cell(ApplianceModel::ConfigIP) && numeric && url.port() == port,
              "the console URL is not the row's address and port");
    FuzzCheck(
        url.userInfo().isEmpty() && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment(),
        "the console URL carries more than address and port");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HandlerHarness& harness = HandlerHarness::Instance();
    harness.Begin();
    // What the administrator's requests filed, per MAC, as the request sender files them.
    protocol::NameValueList filed;

    fuzz::Script script(std::string_view(reinterpret_cast<const char*>(data), size));
    while (const std::optional<fuzz::Step> step = script.Next()) {
        switch (step->kind) {
            case fuzz::StepKind::Datagram:
                CheckDatagram(harness, step->payload, filed);
                break;
            case fuzz::StepKind::PromptOk:
                harness.answers.emplace_back(std::string(step->payload));
                break;
            case fuzz::StepKind::PromptCancel:
                harness.answers.emplace_back(std::nullopt);
                break;
            case fuzz::StepKind::Reboot:
                Reboot(harness, step->payload, filed);
                break;
            case fuzz::StepKind::Connect:
                Connect(harness, step->payload);
                break;
        }
        CheckTable(harness.table());
    }
    harness.End();
    return 0;
}

// The whole reply handler on short scripts of datagrams, prompt answers and the administrator's
// Reboot and Connect, against the real appliance list, request sender and operations. Whatever
// arrives: the list keeps one row per MAC (letter case ignored) in caption order, nothing
// is sent but the administrator's requests and one resend after each prompt OK, the prompt is
// never shown twice at once, and no URL leaves the appliance's own address and port.
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/AsciiText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/HandlerHarness.h"
#include "fuzz/Script.h"
#include "protocol/MessageCatalogue.h"

using protocol::ReplyKind;

namespace {

void CheckTable(HandlerHarness& harness) {
    core::ApplianceList& list = harness.list();
    list.FlushPendingRows();
    std::set<std::string> macs;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& caption = list.RowAt(i)[core::Mac];
        FuzzCheck(macs.insert(base::Folded(caption)).second,
                  "two rows have the same MAC, letter case ignored");
        FuzzCheck(i == 0 || harness.collator().Compare(list.RowAt(i - 1)[core::Mac], caption) <= 0,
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
    core::ApplianceList& list = harness.list();
    list.FlushPendingRows();
    if (list.Count() == 0) {
        return std::nullopt;
    }
    const int index = payload.empty() ? 0 : static_cast<std::uint8_t>(payload.front());
    return index % list.Count();
}

void Reboot(HandlerHarness& harness, std::string_view payload, protocol::NameValueList& filed) {
    const std::optional<int> row = Row(harness, payload);
    if (!row) {
        return;
    }
    const std::string mac = harness.list().RowAt(*row)[core::Mac];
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
    harness.selectedRow = row;
    const std::size_t openedBefore = harness.opened.size();
    harness.operations().Connect();
    if (harness.opened.size() == openedBefore) {
        return;
    }
    const core::ApplianceRow& cells = harness.list().RowAt(*row);
    const std::string& ip = cells[core::ConfigIP];
    const std::string& port = cells[core::ConfigPort];
    FuzzCheck(!ip.empty() && ip.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-_") ==
                                 std::string::npos,
              "the console URL's host could carry more than a host");
    FuzzCheck(!port.empty() && port.size() <= 5 &&
                  port.find_first_not_of("0123456789") == std::string::npos,
              "the console URL's port is not a plain number");
    const std::string scheme = cells[core::SecureConfig] == "Yes" ? "https" : "http";
    FuzzCheck(harness.opened.back() == scheme + "://" + ip + ":" + std::to_string(std::stoi(port)),
              "the console URL is not the row's scheme, address and port");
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
        CheckTable(harness);
    }
    harness.End();
    return 0;
}

#pragma once

#include <QUrl>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplianceModel.h"
#include "app/ApplianceOperations.h"
#include "core/ReplyHandler.h"
#include "core/frmUdpClient.h"
#include "tests/support/RecordingSender.h"

// The real reply handler, appliance table, request sender and appliance operations, without a
// window, with a recording sender, a scripted password prompt and a recording URL opener. Each
// input runs between Begin() and End(): an empty table and a new request sender.
class HandlerHarness {
public:
    static HandlerHarness& Instance();

    void Begin();
    // Frees all the input allocated, so that the leak check runs only when something was lost.
    void End();

    core::ReplyHandler& handler() { return *handler_; }
    ApplianceModel& table() { return table_; }
    TdmUDPClient& client() { return *client_; }
    ApplianceOperations& operations() { return *operations_; }

    // Answers for the coming prompts, in order; no value refuses. An empty queue refuses too, as
    // the prompt's idle time-out does.
    std::deque<std::optional<std::string>> answers;
    int prompts = 0;     // since Begin()
    int recognised = 0;  // replies the handler recognised, since Begin()
    std::optional<std::string> lastAnswer;
    std::shared_ptr<RecordingSender::Log> log = std::make_shared<RecordingSender::Log>();
    std::vector<QUrl> opened;
    std::optional<int> selectedRow;  // what the operations take as the selected row

private:
    HandlerHarness() = default;
    bool Prompt(std::string& value);

    bool inPrompt_ = false;
    ApplianceModel table_;
    std::optional<TdmUDPClient> client_;
    std::optional<core::ReplyHandler> handler_;
    std::optional<ApplianceOperations> operations_;
};

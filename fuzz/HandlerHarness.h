#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ApplianceList.h"
#include "core/ApplianceOperations.h"
#include "core/ReplyHandler.h"
#include "core/frmUdpClient.h"
#include "tests/support/FakeQuestions.h"
#include "tests/support/ListFakes.h"
#include "tests/support/RecordingSender.h"

// The real reply handler, appliance list, request sender and appliance operations, without a
// front-end: a recording sender, a scripted password prompt, recorded questions and a recording
// URL opener. Each input runs between Begin() and End(): an empty list and a new request sender.
class HandlerHarness {
public:
    static HandlerHarness& Instance();

    void Begin();
    // Frees all the input allocated, so that the leak check runs only when something was lost.
    void End();

    core::ReplyHandler& handler() { return *handler_; }
    core::ApplianceList& list() { return list_; }
    const core::Collator& collator() const { return collator_; }
    TdmUDPClient& client() { return *client_; }
    core::ApplianceOperations& operations() { return *operations_; }

    // Answers for the coming prompts, in order; no value refuses. An empty queue refuses too, as
    // the prompt's idle time-out does.
    std::deque<std::optional<std::string>> answers;
    int prompts = 0;     // since Begin()
    int recognised = 0;  // replies the handler recognised, since Begin()
    std::optional<std::string> lastAnswer;
    std::shared_ptr<RecordingSender::Log> log = std::make_shared<RecordingSender::Log>();
    std::vector<std::string> opened;
    std::optional<int> selectedRow;  // what the operations take as the selected row

private:
    HandlerHarness() = default;
    bool Prompt(std::string& value);

    bool inPrompt_ = false;
    core_test::FakeTimers timers_;
    core_test::PunctuationBlindCollator collator_;
    core::ApplianceList list_{timers_, collator_};
    FakeQuestions questions_;
    std::optional<TdmUDPClient> client_;
    std::optional<core::ReplyHandler> handler_;
    std::optional<core::ApplianceOperations> operations_;
};

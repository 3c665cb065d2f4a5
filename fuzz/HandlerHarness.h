#pragma once

#include <QUrl>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "protocol/frmUdpClient.h"
#include "tests/gui/support/RecordingSender.h"

// The real main window and request sender, built once per process (offscreen), with a recording
// sender, a scripted password prompt and a recording URL opener. Each input runs between Begin()
// and End(): an empty appliance table and a new request sender.
class HandlerHarness {
public:
    static HandlerHarness& Instance();

    void Begin();
    // Frees all the input allocated, so that the leak check runs only when something was lost.
    void End();

    TMain& main() { return *main_; }
    TdmUDPClient& client() { return *client_; }

    // Answers for the coming prompts, in order; no value refuses. An empty queue refuses too, as
    // the prompt's idle time-out does.
    std::deque<std::optional<std::string>> answers;
    int prompts = 0;  // since Begin()
    std::optional<std::string> lastAnswer;
    std::shared_ptr<RecordingSender::Log> log = std::make_shared<RecordingSender::Log>();
    std::vector<QUrl> opened;

private:
    HandlerHarness();
    bool Prompt(std::string& value);

    bool inPrompt_ = false;
    std::optional<TdmUDPClient> client_;
    // Holds a reference to the client: each input's client is built in the same place.
    std::unique_ptr<TMain> main_;
};

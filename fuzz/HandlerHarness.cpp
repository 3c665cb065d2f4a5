/*
 * Runs one fuzz input's worth of real client, reply handler and operations inside a single
 * process-wide harness. Begin builds them fresh and wires them to the harness's recording sender,
 * scripted prompt and recorders. End destroys them in reverse order and clears everything
 * recorded, so inputs do not affect each other.
 */
#include "fuzz/HandlerHarness.h"

#include "fuzz/FuzzCheck.h"

HandlerHarness& HandlerHarness::Instance() {
    static HandlerHarness harness;
    return harness;
}

void HandlerHarness::Begin() {
    // Prompts go to Prompt, debug output is dropped, and this host's only address is the loopback
    // address.
    client_.emplace(
        std::make_unique<RecordingSender>(log),
        [this](const std::string&, const std::string&, bool, std::string& value) {
            return Prompt(value);
        },
        [](const std::string&) {},
        [] { return std::optional<std::vector<std::string>>({"127.0.0.1"}); });
    // The handler refers to the list and the client, so it is built after the client.
    handler_.emplace(list_, *client_, [this] { ++recognised; });
    operations_.emplace(*client_,
                        core::ApplianceOperations::Context{
                            &list_, [this] { return selectedRow; }, &questions_,
                            [this](const std::string& url) { opened.push_back(url); }, [] {}});
    prompts = 0;
    recognised = 0;
}

void HandlerHarness::End() {
    // Operations, handler and client are reset in the reverse of their construction, because each
    // later one holds a reference to the earlier ones.
    list_.Clear();
    operations_.reset();
    handler_.reset();
    client_.reset();
    answers.clear();
    lastAnswer.reset();
    selectedRow.reset();
    log->sent.clear();
    opened.clear();
}

// Lets the timers fire as the real modal prompt's event loop does, so anything that would open a
// second prompt meanwhile does so here.
bool HandlerHarness::Prompt(std::string& value) {
    FuzzCheck(!inPrompt_, "the password prompt was requested while it was shown");
    inPrompt_ = true;
    ++prompts;
    timers_.comeRound();
    inPrompt_ = false;

    // Only an answer queued before the timers ran can be taken. Both a missing answer and a queued
    // nullopt refuse the prompt.
    lastAnswer.reset();
    if (!answers.empty()) {
        lastAnswer = answers.front();
        answers.pop_front();
    }
    if (lastAnswer) {
        value = *lastAnswer;
    }
    return lastAnswer.has_value();
}

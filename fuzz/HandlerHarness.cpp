#include "fuzz/HandlerHarness.h"

#include <QApplication>
#include <cstdlib>

#include "fuzz/FuzzCheck.h"

namespace {

void StartApplication() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_reply_handler";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's teardown at exit leaves per-thread caches behind that the leak
    // check would report. Still reachable, they are no leak.
    static const QApplication* application = new QApplication(argc, argv);
    (void)application;
}

}  // namespace

HandlerHarness& HandlerHarness::Instance() {
    StartApplication();
    // Never destroyed either: its table must not outlive the application object.
    static HandlerHarness* harness = new HandlerHarness;
    return *harness;
}

void HandlerHarness::Begin() {
    client_.emplace(
        std::make_unique<RecordingSender>(log),
        [this](const std::string&, const std::string&, bool, std::string& value) {
            return Prompt(value);
        },
        [](const std::string&) {},
        [] { return std::optional<std::vector<std::string>>({"127.0.0.1"}); });
    handler_.emplace(table_.List(), *client_, [this] { ++recognised; });
    ApplianceOperations::Context context;
    context.appliances = &table_;
    context.selectedRow = [this] { return selectedRow; };
    context.openUrl = [this](const QUrl& url) { opened.push_back(url); };
    context.waitForResponse = [] {};
    operations_.emplace(*client_, std::move(context));
    prompts = 0;
    recognised = 0;
}

void HandlerHarness::End() {
    table_.Clear();
    operations_.reset();
    handler_.reset();
    client_.reset();
    answers.clear();
    lastAnswer.reset();
    selectedRow.reset();
    log->sent.clear();
    opened.clear();
}

// Runs the event loop as the real modal prompt does, so anything that would open a second prompt
// meanwhile does so here.
bool HandlerHarness::Prompt(std::string& value) {
    FuzzCheck(!inPrompt_, "the password prompt was requested while it was shown");
    inPrompt_ = true;
    ++prompts;
    QCoreApplication::processEvents();
    inPrompt_ = false;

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

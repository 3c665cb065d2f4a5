#include "fuzz/HandlerHarness.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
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
    // Never destroyed either: its window must not outlive the application object.
    static HandlerHarness* harness = new HandlerHarness;
    return *harness;
}

HandlerHarness::HandlerHarness() {
    Begin();
    TMain::Settings settings;
    // The listener must open, but nothing is ever sent to it: deliveries are direct calls.
    settings.listenAddress = "127.0.0.1";
    settings.listenPort = 0;
    // The response timer is started by the fuzzer and must never expire into a message box.
    settings.responseTimeout = std::chrono::hours(24);
    settings.openUrl = [this](const QUrl& url) { opened.push_back(url); };
    main_ = std::make_unique<TMain>(*client_, settings);
    End();
}

void HandlerHarness::Begin() {
    client_.emplace(
        std::make_unique<RecordingSender>(log),
        [this](const std::string&, const std::string&, bool, std::string& value) {
            return Prompt(value);
        },
        [](const std::string&) {},
        [] { return std::optional<std::vector<std::string>>({"127.0.0.1"}); });
    prompts = 0;
}

void HandlerHarness::End() {
    main_->RescanExecute();
    main_->Timer1->stop();
    QCoreApplication::processEvents();
    client_.reset();
    answers.clear();
    lastAnswer.reset();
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

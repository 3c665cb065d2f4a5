/*
 * Tests the wait for a reply, where Run starts a timer and runs a nested loop, and either the
 * timer firing or Stop ends the wait. FakeLoop calls whileRunning from inside Run, so whatever
 * that callback does stands in for events arriving while a real loop would block.
 */
#include "core/ResponseWait.h"

#include <gtest/gtest.h>

#include "core/NestedLoop.h"
#include "tests/support/ListFakes.h"

namespace {

// Runs as the event loop would: what comes round while it runs is `whileRunning`.
class FakeLoop : public core::NestedLoop {
public:
    void Run() override {
        ++runs;
        running = true;
        whileRunning();
    }
    void Quit() override {
        running = false;
        ++quits;
    }

    std::function<void()> whileRunning = [] {};
    bool running = false;
    int runs = 0;
    int quits = 0;
};

class ResponseWaitTest : public testing::Test {
protected:
    core_test::FakeTimers timers_;
    FakeLoop loop_;
    int timeOuts_ = 0;
    bool runningAtTimeOut_ = true;
    // The time-out callback records whether the loop was still running; false there shows the loop
    // is quit before the callback runs.
    core::ResponseWait wait_{timers_, loop_, std::chrono::milliseconds(10000), [this] {
                                 ++timeOuts_;
                                 runningAtTimeOut_ = loop_.running;
                             }};
};

TEST_F(ResponseWaitTest, TheTimeOutEndsTheWaitBeforeItIsTold) {
    loop_.whileRunning = [this] { timers_.comeRound(); };
    wait_.Run();
    EXPECT_EQ(timeOuts_, 1);
    EXPECT_FALSE(runningAtTimeOut_);
    EXPECT_FALSE(timers_.anyActive());
}

TEST_F(ResponseWaitTest, AReplyEndsTheWaitAndNoTimeOutFollows) {
    loop_.whileRunning = [this] {
        EXPECT_TRUE(timers_.anyActive());
        wait_.Stop();
    };
    wait_.Run();
    EXPECT_FALSE(loop_.running);
    EXPECT_FALSE(timers_.anyActive());
    // After Stop, letting due timers come round must bring no time-out.
    timers_.comeRound();
    EXPECT_EQ(timeOuts_, 0);
}

}  // namespace

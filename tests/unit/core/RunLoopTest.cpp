/*
 * Tests a loop that runs work posted from any thread, in order and on the thread that calls
 * RunUntil, together with its one-shot timers. RunUntil returns at the deadline or on Quit. Work
 * posted when no run is going waits for the next one, and a poster that outlives its loop drops
 * its work.
 */
#include "core/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RunLoopTest, WorkHandedOverFromAnotherThreadRunsHereInOrderUntilTheDeadline) {
    core::RunLoop loop;
    // Poster returns a callable that can be copied to another thread; it is the only path from the
    // other thread into the loop here.
    const auto post = loop.Poster();
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            post([&ran, &threads, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    const auto start = Clock::now();
    loop.RunUntil(start + 200ms);
    other.join();
    // RunUntil keeps going until the deadline even after all 100 posts have run, so at least 200
    // ms pass.
    EXPECT_GE(Clock::now() - start, 200ms);
    ASSERT_EQ(ran.size(), 100U);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(threads[static_cast<std::size_t>(i)], std::this_thread::get_id());
    }
}

TEST(RunLoopTest, QuitEndsTheRunAndWhatWaitsRunsInTheNextOne) {
    core::RunLoop loop;
    const auto post = loop.Poster();
    std::string ran;
    post([&] {
        ran += 'a';
        loop.Quit();
    });
    post([&] { ran += 'b'; });
    const auto start = Clock::now();
    loop.RunUntil(start + 10s);
    // Quit must end the run well before the 10 s deadline. 'b' stays queued and runs in the next
    // run.
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(ran, "a");
    loop.RunUntil(Clock::now() + 20ms);
    EXPECT_EQ(ran, "ab");
}

TEST(RunLoopTest, TimersFireOnceInTheOrderTheyAreDueUnlessStopped) {
    core::RunLoop loop;
    std::string fired;
    auto late = loop.MakeTimer([&] { fired += "late "; });
    auto early = loop.MakeTimer([&] { fired += "early "; });
    auto stopped = loop.MakeTimer([&] { fired += "stopped "; });
    auto restarted = loop.MakeTimer([&] { fired += "restarted "; });
    late->Start(60ms);
    early->Start(10ms);
    stopped->Start(20ms);
    stopped->Stop();
    restarted->Start(5ms);
    restarted->Start(40ms);  // the last start counts
    EXPECT_TRUE(early->IsActive());
    EXPECT_FALSE(stopped->IsActive());
    // Due times of early 10 ms, restarted 40 ms and late 60 ms give the expected order; stopped
    // never fires.
    loop.RunUntil(Clock::now() + 150ms);
    EXPECT_EQ(fired, "early restarted late ");
    EXPECT_FALSE(late->IsActive());
}

// A zero-delay timer started inside posted work fires before work that the same work posts after
// starting it.
TEST(RunLoopTest, AZeroTimerStartedByWorkRunsBeforeWorkHandedOverAfterIt) {
    core::RunLoop loop;
    const auto post = loop.Poster();
    std::string ran;
    auto flush = loop.MakeTimer([&] { ran += "flush "; });
    post([&] {
        ran += "first ";
        flush->Start(0ms);
        post([&] { ran += "second "; });
    });
    loop.RunUntil(Clock::now() + 20ms);
    EXPECT_EQ(ran, "first flush second ");
}

TEST(RunLoopTest, WorkHandedOverAfterTheLoopHasGoneIsDropped) {
    net::Poster post;
    bool ran = false;
    {
        core::RunLoop loop;
        post = loop.Poster();
    }
    // post is called after its loop was destroyed and must not run the work.
    post([&] { ran = true; });
    EXPECT_FALSE(ran);
}

}  // namespace

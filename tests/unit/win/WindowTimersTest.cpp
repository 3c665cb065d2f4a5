/*
 * Tests win::WindowTimers against a real message-only window and the thread's own message queue.
 * The fixture registers a window class whose procedure hands each WM_TIMER's wParam to the current
 * fixture's timers through a file-level pointer. runMessagesFor pumps the queue for a fixed span,
 * which is the only time the timers can fire. Each test makes timers from the fixture, starts,
 * stops or destroys them, and counts how often their callbacks run.
 */
#include "win/Win32Timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Set by the fixture's constructor and cleared in its destructor before DestroyWindow, so messages
// that arrive during teardown fall through to DefWindowProcW.
win::WindowTimers* timersOfWindow = nullptr;

LRESULT CALLBACK ForwardTimers(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && timersOfWindow != nullptr) {
        timersOfWindow->Fire(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowTimersTest : public ::testing::Test {
protected:
    WindowTimersTest() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ForwardTimers;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"WindowTimersTest";
        // From the second test on, the class already exists and this call fails; the result is
        // ignored and CreateWindowExW uses the class registered first, which has the same
        // procedure.
        RegisterClassW(&windowClass);
        // HWND_MESSAGE makes a message-only window: it is never shown and exists only to receive
        // messages such as WM_TIMER.
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
        // timers_ is optional so it can be built with the window handle once the window exists.
        timers_.emplace(window_);
        timersOfWindow = &*timers_;
    }
    ~WindowTimersTest() override {
        timersOfWindow = nullptr;
        DestroyWindow(window_);
    }

    void runMessagesFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            MSG message{};
            // A null window handle drains every message posted to this thread, WM_TIMER included,
            // and dispatches it to ForwardTimers.
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            // Sleeping 1 ms between drains keeps the loop from spinning while it waits for the
            // span to end.
            Sleep(1);
        }
    }

    HWND window_ = nullptr;
    std::optional<win::WindowTimers> timers_;
};

TEST_F(WindowTimersTest, AStartedTimerFiresOnceFromTheMessageLoop) {
    int fired = 0;
    const auto timer = timers_->MakeTimer([&fired] { ++fired; });
    timer->Start(10ms);
    EXPECT_TRUE(timer->IsActive());
    EXPECT_EQ(fired, 0);
    runMessagesFor(200ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->IsActive());
}

// As the list's flush timer during a burst, started again by every reply.
TEST_F(WindowTimersTest, AZeroIntervalTimerStartedAgainAndAgainStillFires) {
    int fired = 0;
    const auto timer = timers_->MakeTimer([&fired] { ++fired; });
    const auto end = std::chrono::steady_clock::now() + 200ms;
    while (std::chrono::steady_clock::now() < end) {
        // Restarting every millisecond puts each new start close to the previous due time; fired
        // becomes positive only if some restart does not postpone the callback past the 200 ms
        // span.
        timer->Start(0ms);
        runMessagesFor(1ms);
    }
    EXPECT_GT(fired, 0);
}

TEST_F(WindowTimersTest, AStoppedOrDestroyedTimerDoesNotFire) {
    int fired = 0;
    const auto stopped = timers_->MakeTimer([&fired] { ++fired; });
    auto destroyed = timers_->MakeTimer([&fired] { ++fired; });
    stopped->Start(10ms);
    destroyed->Start(10ms);
    stopped->Stop();
    // Destroying a started timer's handle has to cancel it, just as Stop does for the other timer.
    destroyed.reset();
    runMessagesFor(100ms);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(stopped->IsActive());
}

}  // namespace

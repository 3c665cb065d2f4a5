#pragma once

#include <windows.h>

#include <map>

#include "core/Timer.h"

namespace win {

// The core's timers as SetTimer timers of one window, which passes its WM_TIMER on to Fire().
class WindowTimers : public core::TimerFactory {
public:
    explicit WindowTimers(HWND window) : window_(window) {}
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    std::unique_ptr<core::Timer> MakeTimer(std::function<void()> fire) override;
    // A WM_TIMER's id; ids of timers gone are ignored.
    void Fire(UINT_PTR id);

private:
    class WindowTimer;

    HWND window_;
    UINT_PTR nextId_ = 1;
    std::map<UINT_PTR, WindowTimer*> timers_;
};

}  // namespace win

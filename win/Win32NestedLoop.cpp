/*
 * Runs nested message loops with a depth count. Quit() sets quitting_ to that depth, and each run
 * decrements it as it ends, so one Quit() unwinds every active run.
 */
#include "win/Win32NestedLoop.h"

namespace win {

void Win32NestedLoop::Run() {
    ++running_;
    MSG message{};
    while (quitting_ == 0) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // A result of 0 means WM_QUIT and -1 means an error. The exit code is posted again so the
        // program's own loop ends too.
        if (got <= 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            quitting_ = running_;
            break;
        }
        dispatch_(message);
    }
    --running_;
    --quitting_;
}

void Win32NestedLoop::Quit() {
    if (running_ > 0) {
        quitting_ = running_;
        // Wakes the innermost GetMessage.
        PostMessageW(nullptr, WM_NULL, 0, 0);
    }
}

}  // namespace win

#pragma once

#include <windows.h>

#include <functional>

#include "core/NestedLoop.h"

namespace win {

// A message loop run again inside a handler: it dispatches as the program's own loop does until
// Quit(). A WM_QUIT met inside ends every run and is posted again for the outer loop.
class Win32NestedLoop : public core::NestedLoop {
public:
    explicit Win32NestedLoop(std::function<void(MSG&)> dispatch) : dispatch_(std::move(dispatch)) {}

    void Run() override;
    void Quit() override;

private:
    std::function<void(MSG&)> dispatch_;
    int running_ = 0;
    int quitting_ = 0;  // runs still to end after Quit()
};

}  // namespace win

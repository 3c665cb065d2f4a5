#pragma once

#include <vector>

#include "core/NestedLoop.h"

class QEventLoop;

// The core's nested loop as QEventLoops on the thread that runs them.
class QtNestedLoop : public core::NestedLoop {
public:
    void Run() override;
    void Quit() override;

private:
    std::vector<QEventLoop*> loops_;  // innermost last
};

#pragma once

// The front-end's event loop, run again inside a handler until told to end.
namespace core {

class NestedLoop {
public:
    virtual ~NestedLoop() = default;
    // Runs the event loop until Quit(); runs may nest.
    virtual void Run() = 0;
    // Ends every run in progress.
    virtual void Quit() = 0;
};

}  // namespace core

#pragma once

#include <windows.h>

#include <string>

namespace win {

// The running instance's mark: the named mutex "Nemriscope", created owned. Empty when it exists
// already or could not be made; either way another instance is taken to run.
class InstanceMutex {
public:
    InstanceMutex();
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    bool IsFirst() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace win

// Brings the first top-level window titled `title` (or, failing that, whose title starts with it,
// a to z in either case) forward; false when there is none.
bool ActivatePreviousInstance(const std::string& title);

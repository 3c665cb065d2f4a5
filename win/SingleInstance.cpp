/*
 * Tells whether another instance is running, through a named mutex created owned, and can bring an
 * existing window forward by its title. The mutex is held for as long as the InstanceMutex lives.
 * The window search tries the exact title first, then any top-level window whose title starts with
 * it.
 */
#include "win/SingleInstance.h"

#include <array>

#include "base/AsciiText.h"

namespace win {

InstanceMutex::InstanceMutex() {
    // Any error the system reports for the creation counts, so none may linger from before.
    SetLastError(ERROR_SUCCESS);
    HANDLE handle = CreateMutexA(nullptr, TRUE, "Nemriscope");
    // With ERROR_ALREADY_EXISTS, the handle refers to the existing mutex and is not owned. Closing
    // it leaves IsFirst false.
    if (handle != nullptr && GetLastError() != ERROR_SUCCESS) {
        CloseHandle(handle);
        handle = nullptr;
    }
    handle_ = handle;
}

InstanceMutex::~InstanceMutex() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

}  // namespace win

namespace {

struct PrefixSearch {
    const std::string* title;
    HWND found = nullptr;
};

BOOL CALLBACK TakeFirstWithPrefix(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<PrefixSearch*>(context);
    // Longer titles are cut to 259 characters, which is enough here because only the title's start
    // is compared.
    std::array<char, 260> text{};
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    const std::string_view shown(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
    if (shown.size() >= search.title->size() &&
        base::EqualIgnoringCase(shown.substr(0, search.title->size()), *search.title)) {
        search.found = window;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool ActivatePreviousInstance(const std::string& title) {
    HWND window = FindWindowA(nullptr, title.c_str());
    if (window == nullptr) {
        PrefixSearch search{&title};
        EnumWindows(TakeFirstWithPrefix, reinterpret_cast<LPARAM>(&search));
        window = search.found;
    }
    if (window == nullptr) {
        return false;
    }
    const auto self = reinterpret_cast<LPARAM>(window);
    // SC_HOTKEY activates the window named in lParam, and SC_RESTORE then brings it back if it is
    // minimized.
    SendMessageA(window, WM_SYSCOMMAND, SC_HOTKEY, self);
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, self);
    // SendMessageA waits until each message is handled, so the window is already restored when it
    // is brought to the foreground.
    SetForegroundWindow(window);
    return true;
}

#pragma once

#include <windows.h>

#include <string>

namespace win {

// The main window's status bar: a text part (the copyright line at start-up) and, on the right,
// the count of appliances as the Linux program words it, or of those shown while filtered.
class StatusBar {
public:
    StatusBar(HWND parent, HINSTANCE instance);

    HWND handle() const { return bar_; }
    void SetText(const std::string& text);
    void SetCount(int shown, int total, bool filtering);
    // Lays the bar and its parts out for the parent's new size and DPI; returns its height.
    int Layout(UINT dpi);

private:
    HWND bar_;
};

}  // namespace win

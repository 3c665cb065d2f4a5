#pragma once

#include <windows.h>

#include <string>

namespace win {

// The main window's status bar: a text part (the copyright line at start-up) and, on the right,
// the count of appliances as the Linux program words it.
class StatusBar {
public:
    StatusBar(HWND parent, HINSTANCE instance);

    HWND handle() const { return bar_; }
    void SetText(const std::string& text);
    void SetCount(int appliances);
    // Lays the bar and its parts out for the parent's new size and DPI; returns its height.
    int Layout(UINT dpi);

private:
    HWND bar_;
};

// "1 appliance", "N appliances".
std::string CountText(int appliances);

}  // namespace win

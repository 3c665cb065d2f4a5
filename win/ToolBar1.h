#pragma once

#include <windows.h>

namespace win {

// The toolbar: Rescan, Configure, Connect, Reboot, Power Off, a separator and Factory Defaults,
// each button a command with its tooltip.
class ToolBar1 {
public:
    ToolBar1(HWND parent, HINSTANCE instance);
    ToolBar1(const ToolBar1&) = delete;
    ToolBar1& operator=(const ToolBar1&) = delete;

    HWND handle() const { return bar_; }
    void SetEnabled(WORD command, bool enabled);
    void ShowPowerOffButtons(bool shown);
    // Takes the images for `dpi` and lays the bar out along the parent's top; returns its height.
    int Layout(UINT dpi);
    // The tooltip of a button's command, or null.
    static const wchar_t* Hint(WORD command);

private:
    HWND bar_;
    UINT imagesDpi_ = 0;
};

}  // namespace win

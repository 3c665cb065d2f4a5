#pragma once

#include <windows.h>

#include <commctrl.h>

namespace win {

// The toolbar: Rescan, Configure, Connect, Reboot, Power Off, a separator and Factory Defaults,
// each button a command with its tooltip.
class ToolBar1 {
public:
    ToolBar1(HWND parent, HINSTANCE instance);
    ~ToolBar1();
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
    void AddButtons(UINT dpi);
    void TakeImages(UINT dpi);

    HINSTANCE instance_;
    // The program's own images, when the executable carries them, else the system's.
    bool ownImages_;
    HWND bar_;
    HIMAGELIST images_ = nullptr;
    UINT imagesDpi_ = 0;
};

}  // namespace win

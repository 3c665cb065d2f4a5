#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

// The tool tip over a marked MAC cell: its warning, shown when the pointer rests on the cell. A
// tool is made for the one marked cell under the pointer, so that the tip waits and shows afresh
// for each row as the system's tips do.
class MarkToolTip {
public:
    // `noteOf` gives the warning of a shown row, empty for none.
    MarkToolTip(HWND list, HINSTANCE instance, std::function<std::string(int row)> noteOf);
    ~MarkToolTip();
    MarkToolTip(const MarkToolTip&) = delete;
    MarkToolTip& operator=(const MarkToolTip&) = delete;

    // The rows moved or changed: the cell under the pointer is looked up again on its next move.
    void Forget();

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    void PointerAt(POINT point);

    HWND list_;
    HWND tip_;
    std::function<std::string(int row)> noteOf_;
    int toolRow_ = -1;  // the row the tool is over; -1 for none
};

}  // namespace win

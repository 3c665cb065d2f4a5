/*
 * Shows a row's note as a tool tip while the pointer rests on that row's first column. A subclass
 * on the list watches mouse moves, and PointerAt hit-tests the cell and asks noteOf_ for its text.
 * At most one tool is kept, registered over just that cell, and it is replaced when the noted row
 * under the pointer changes. Scrolling drops the tool, so the next move looks the cell up again.
 */
#include "win/MarkToolTip.h"

#include <commctrl.h>
#include <windowsx.h>

#include "base/Latin1Wide.h"

namespace win {

namespace {

// The destructor must name this same id and procedure to remove the subclass.
constexpr UINT_PTR kSubclassId = 2;
constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 600;  // wide enough for a note's line; "\n" breaks it

// Every tool message names the tool by list window and kToolId; with only one tool alive at a
// time, the id never changes.
TTTOOLINFOW Tool(HWND list) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list;
    tool.uId = kToolId;
    return tool;
}

}  // namespace

MarkToolTip::MarkToolTip(HWND list, HINSTANCE instance, std::function<std::string(int row)> noteOf)
    : list_(list),
      tip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0,
                           0, 0, list, nullptr, instance, nullptr)),
      noteOf_(std::move(noteOf)) {
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    SetWindowSubclass(list_, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

MarkToolTip::~MarkToolTip() {
    RemoveWindowSubclass(list_, ListProc, kSubclassId);
    DestroyWindow(tip_);
}

void MarkToolTip::Forget() {
    // toolRow_ >= 0 means a tool is registered, so a delete is sent only when there is one.
    if (toolRow_ >= 0) {
        TTTOOLINFOW tool = Tool(list_);
        SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        toolRow_ = -1;
    }
}

void MarkToolTip::PointerAt(POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = static_cast<int>(
        SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // Only the first column (subitem 0) counts, and only on the item itself, not the blank area of
    // the row.
    const bool onMac = row >= 0 && hit.iSubItem == 0 && (hit.flags & LVHT_ONITEM) != 0;
    const std::string note = onMac ? noteOf_(row) : std::string();
    // A row without a note is treated as no row, so moving between rows that have no notes does
    // nothing.
    const int toolRow = note.empty() ? -1 : row;
    // Staying on the same noted row keeps the tool, so moves within the cell do not restart the
    // tip's wait.
    if (toolRow == toolRow_) {
        return;
    }
    Forget();
    if (toolRow < 0) {
        return;
    }
    std::wstring text = base::WideFromLatin1(note);
    TTTOOLINFOW tool = Tool(list_);
    // TTF_SUBCLASS makes the tip watch the list's mouse messages itself from here on.
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = text.data();
    ListView_GetSubItemRect(list_, row, 0, LVIR_BOUNDS, &tool.rect);
    // Column 0's rectangle from LVIR_BOUNDS spans the whole row, so its right edge is cut back to
    // the first column's width.
    tool.rect.right = tool.rect.left + ListView_GetColumnWidth(list_, 0);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    toolRow_ = toolRow;
    // The move that found the cell starts the tip's wait; the tool did not exist to hear it.
    MSG move{};
    move.hwnd = list_;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(point.x, point.y);
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

LRESULT CALLBACK MarkToolTip::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR self) {
    if (message == WM_MOUSEMOVE) {
        reinterpret_cast<MarkToolTip*>(self)->PointerAt(
            {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    } else if (message == WM_MOUSEWHEEL || message == WM_VSCROLL || message == WM_HSCROLL) {
        reinterpret_cast<MarkToolTip*>(self)->Forget();
    }
    // Every message, including the mouse moves just examined, still reaches the list.
    return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace win

/*
 * Wraps a two-part status bar: the left part takes free text and the right part takes the
 * appliance count text. Layout must run after each resize of the parent, because it sizes the bar
 * and recomputes where the parts split from the bar's new width.
 */
#include "win/StatusBar.h"

#include <commctrl.h>

#include <array>

#include "base/Latin1Wide.h"
#include "core/StatusTexts.h"

namespace win {

namespace {

constexpr int kCountPartWidth = 140;  // at 96 dpi

}  // namespace

StatusBar::StatusBar(HWND parent, HINSTANCE instance)
    : bar_(CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0,
                           0, 0, 0, parent, nullptr, instance, nullptr)) {}

void StatusBar::SetText(const std::string& text) {
    // The temporary wide string lives until the end of the full expression, so it outlasts the
    // send, which returns only after the bar has handled it.
    SendMessageW(bar_, SB_SETTEXTW, 0,
                 reinterpret_cast<LPARAM>(base::WideFromLatin1(text).c_str()));
}

void StatusBar::SetCount(int shown, int total, bool filtering) {
    const std::wstring text =
        base::WideFromLatin1(core::status_texts::CountText(shown, total, filtering));
    SendMessageW(bar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(text.c_str()));
}

int StatusBar::Layout(UINT dpi) {
    // A WM_SIZE with zero arguments makes the bar fit itself to its parent.
    SendMessageW(bar_, WM_SIZE, 0, 0);
    RECT bar{};
    GetClientRect(bar_, &bar);
    // These are the right edges of the parts. The count part keeps a fixed width scaled by DPI
    // (140 at 96 dpi becomes 210 at 144 dpi), and -1 runs the last part to the bar's end.
    const std::array<int, 2> edges = {
        bar.right - MulDiv(kCountPartWidth, static_cast<int>(dpi), 96), -1};
    SendMessageW(bar_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    RECT window{};
    GetWindowRect(bar_, &window);
    // Returns the window height, borders included, which is the space the parent must leave for
    // the bar.
    return window.bottom - window.top;
}

}  // namespace win

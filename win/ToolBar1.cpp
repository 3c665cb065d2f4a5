/*
 * Builds the main window's flat toolbar from the kButtons table and answers its tooltip requests.
 * The constructor creates an empty bar, and Layout() fills it on its first call with the
 * common-controls image strip and every button, so Layout() must run before the bar shows
 * anything. SetEnabled and ShowPowerOffButtons address buttons by command id, since each button's
 * idCommand is its command. Hint() reads the same table for the main window's TTN_GETDISPINFO
 * handling.
 */
#include "win/ToolBar1.h"

#include <commctrl.h>

#include <iterator>

#include "win/CommandIds.h"

namespace win {

namespace {

// One button: its command id, an index into the standard image strip (the STD_* values), and its
// tooltip text.
struct Button {
    WORD command;
    int image;
    const wchar_t* hint;
};

// Left to right; the separator sits before Factory Defaults.
constexpr Button kButtons[] = {
    {command::kRescan, STD_REDOW, L"Scan again"},
    {command::kConfigure, STD_PROPERTIES, L"Configure QBX"},
    {command::kConnect, STD_FILEOPEN, L"Connect to QBX Web Console"},
    {command::kReboot, STD_UNDO, L"Reboot QBX"},
    {command::kPowerOff, STD_DELETE, L"Power off QBX"},
    {command::kFactoryDefaults, STD_FILENEW, L"Restore factory defaults"},
};
// Layout scales this with MulDiv, so at 192 dpi the gap is 8*192/96 = 16 pixels.
constexpr int kSeparatorWidth = 8;  // at 96 dpi

}  // namespace

ToolBar1::ToolBar1(HWND parent, HINSTANCE instance)
    : bar_(CreateWindowExW(
          0, TOOLBARCLASSNAMEW, nullptr,
          WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0, 0,
          0, 0, parent, nullptr, instance, nullptr)) {
    // The control needs this before TB_ADDBUTTONS, so that it knows which TBBUTTON layout it
    // receives.
    SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetWindowTextW(bar_, L"Appliance actions");
}

void ToolBar1::SetEnabled(WORD command, bool enabled) {
    // The command id picks the button directly, and the low word of lParam carries the new state.
    SendMessageW(bar_, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void ToolBar1::ShowPowerOffButtons(bool shown) {
    for (WORD command : {command::kPowerOff, command::kFactoryDefaults}) {
        // TB_HIDEBUTTON hides on TRUE, so `shown` is inverted here. The separator before Factory
        // Defaults has command id 0 and is never hidden.
        SendMessageW(bar_, TB_HIDEBUTTON, command, MAKELPARAM(shown ? FALSE : TRUE, 0));
    }
}

int ToolBar1::Layout(UINT dpi) {
    // The image size is redone only when the DPI differs from the last call. imagesDpi_ starts at
    // 0, so the first call always enters.
    if (dpi != imagesDpi_) {
        imagesDpi_ = dpi;
        // Until the program brings its own images: the system's, 16 or 24 pixels.
        const bool large = dpi > USER_DEFAULT_SCREEN_DPI * 5 / 4;
        const int size = large ? 24 : 16;
        SendMessageW(bar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
        // Buttons and the image strip are added only while the bar is empty, that is on the first
        // pass.
        if (SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0) == 0) {
            const UINT_PTR set = large ? IDB_STD_LARGE_COLOR : IDB_STD_SMALL_COLOR;
            TBADDBITMAP images{HINST_COMMCTRL, set};
            SendMessageW(bar_, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&images));
            // There is one extra slot for the separator. Zero-initialisation leaves the
            // separator's idCommand and state at 0.
            TBBUTTON buttons[std::size(kButtons) + 1]{};
            std::size_t at = 0;
            for (const Button& button : kButtons) {
                // The separator is put in just before Factory Defaults, and its iBitmap holds the
                // scaled gap width instead of an image index.
                if (button.command == command::kFactoryDefaults) {
                    buttons[at].iBitmap =
                        MulDiv(kSeparatorWidth, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
                    buttons[at++].fsStyle = BTNS_SEP;
                }
                buttons[at].iBitmap = button.image;
                buttons[at].idCommand = button.command;
                buttons[at].fsState = TBSTATE_ENABLED;
                buttons[at++].fsStyle = BTNS_BUTTON;
            }
            // `at` counts the filled entries: seven, for the six buttons and the separator.
            SendMessageW(bar_, TB_ADDBUTTONSW, at, reinterpret_cast<LPARAM>(buttons));
        }
    }
    // TB_AUTOSIZE fits the bar to its parent's width and to the button height. The window
    // rectangle taken after it gives the height that the caller stacks the filter bar and list
    // under.
    SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
    RECT bounds{};
    GetWindowRect(bar_, &bounds);
    return bounds.bottom - bounds.top;
}

// A linear search of kButtons. It returns null for any other id, such as the separator's or a
// tooltip that does not belong to the toolbar.
const wchar_t* ToolBar1::Hint(WORD command) {
    for (const Button& button : kButtons) {
        if (button.command == command) {
            return button.hint;
        }
    }
    return nullptr;
}

}  // namespace win

#include "win/ToolBar1.h"

#include <commctrl.h>

#include <iterator>
#include <utility>

#include "win/CommandIds.h"
#include "win/ToolbarImageIds.h"

namespace win {

namespace {

struct Button {
    WORD command;
    int image;  // in the program's own strip
    int standardImage;
    const wchar_t* hint;
};

// Left to right; the separator sits before Factory Defaults.
constexpr Button kButtons[] = {
    {command::kRescan, 0, STD_REDOW, L"Scan again"},
    {command::kConfigure, 2, STD_PROPERTIES, L"Configure QBX"},
    {command::kConnect, 1, STD_FILEOPEN, L"Connect to QBX Web Console"},
    {command::kReboot, 3, STD_UNDO, L"Reboot QBX"},
    {command::kPowerOff, 4, STD_DELETE, L"Power off QBX"},
    {command::kFactoryDefaults, 5, STD_FILENEW, L"Restore factory defaults"},
};

// The strip drawn for `dpi`: 16 pixels at 100 %, 24 from 150 %, 32 from 200 %.
std::pair<int, int> StripFor(UINT dpi) {
    if (dpi >= USER_DEFAULT_SCREEN_DPI * 2) {
        return {IDB_TOOLBAR_32, 32};
    }
    if (dpi >= USER_DEFAULT_SCREEN_DPI * 3 / 2) {
        return {IDB_TOOLBAR_24, 24};
    }
    return {IDB_TOOLBAR_16, 16};
}
constexpr int kSeparatorWidth = 8;  // at 96 dpi

}  // namespace

ToolBar1::ToolBar1(HWND parent, HINSTANCE instance)
    : instance_(instance),
      ownImages_(FindResourceW(instance, MAKEINTRESOURCEW(IDB_TOOLBAR_16), RT_BITMAP) != nullptr),
      bar_(CreateWindowExW(
          0, TOOLBARCLASSNAMEW, nullptr,
          WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0, 0,
          0, 0, parent, nullptr, instance, nullptr)) {
    SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetWindowTextW(bar_, L"Appliance actions");
}

void ToolBar1::SetEnabled(WORD command, bool enabled) {
    SendMessageW(bar_, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void ToolBar1::ShowPowerOffButtons(bool shown) {
    for (WORD command : {command::kPowerOff, command::kFactoryDefaults}) {
        SendMessageW(bar_, TB_HIDEBUTTON, command, MAKELPARAM(shown ? FALSE : TRUE, 0));
    }
}

ToolBar1::~ToolBar1() {
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
}

int ToolBar1::Layout(UINT dpi) {
    if (dpi != imagesDpi_) {
        TakeImages(dpi);
        if (SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0) == 0) {
            AddButtons(dpi);
        }
        imagesDpi_ = dpi;
    }
    SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
    RECT bounds{};
    GetWindowRect(bar_, &bounds);
    return bounds.bottom - bounds.top;
}

void ToolBar1::TakeImages(UINT dpi) {
    if (!ownImages_) {
        // The system's images come in 16 and 24 pixels only.
        const bool large = dpi > USER_DEFAULT_SCREEN_DPI * 5 / 4;
        const int size = large ? 24 : 16;
        SendMessageW(bar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
        if (imagesDpi_ == 0) {
            const UINT_PTR set = large ? IDB_STD_LARGE_COLOR : IDB_STD_SMALL_COLOR;
            TBADDBITMAP images{HINST_COMMCTRL, set};
            SendMessageW(bar_, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&images));
        }
        return;
    }
    const auto [strip, size] = StripFor(dpi);
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32, std::size(kButtons), 0);
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(instance_, MAKEINTRESOURCEW(strip), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ImageList_Add(images, bitmap, nullptr);
    DeleteObject(bitmap);
    SendMessageW(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
    images_ = images;
}

void ToolBar1::AddButtons(UINT dpi) {
    TBBUTTON buttons[std::size(kButtons) + 1]{};
    std::size_t at = 0;
    for (const Button& button : kButtons) {
        if (button.command == command::kFactoryDefaults) {
            buttons[at].iBitmap =
                MulDiv(kSeparatorWidth, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
            buttons[at++].fsStyle = BTNS_SEP;
        }
        buttons[at].iBitmap = ownImages_ ? button.image : button.standardImage;
        buttons[at].idCommand = button.command;
        buttons[at].fsState = TBSTATE_ENABLED;
        buttons[at++].fsStyle = BTNS_BUTTON;
    }
    SendMessageW(bar_, TB_ADDBUTTONSW, at, reinterpret_cast<LPARAM>(buttons));
}

const wchar_t* ToolBar1::Hint(WORD command) {
    for (const Button& button : kButtons) {
        if (button.command == command) {
            return button.hint;
        }
    }
    return nullptr;
}

}  // namespace win

// win-probe state|count|minimize|close|clipboard|tooltip TITLE
// win-probe header|row|select TITLE N
//   state:     one JSON object: whether a window titled TITLE with a list exists, is minimised and
//              in front, its column titles, the ListView's rows, the selected row, the sorted
//              column and its direction, the rows with a warning mark, the filter field's text
//              (null while hidden), the status bar's parts, its toolbar's buttons, the texts of
//              the dialogs its process shows and the places of their pictures, and whether a menu
//              is open
//   count:     one JSON object: the ListView's item count and the status bar's parts, quick at
//              any number of rows
//   minimize:  minimises it; close: asks it to close
//   clipboard: the clipboard's text and its "HTML Format" bytes (each as one character), as JSON
//   header:    the screen point at the middle of column N's header, as "X Y"
//   row:       the screen point at the middle of row N's first cell, as "X Y"
//   select:    selects row N
//   tooltip:   the text of the tool tip the window's process shows, as JSON; null for none
// Texts of another process's controls are read through a buffer allocated in that process.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextUnits = 1024;

// A buffer in the target process for one structure and the text it points to.
class RemoteBuffer {
public:
    explicit RemoteBuffer(HWND window) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId);
        memory_ = static_cast<char*>(
            VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    ~RemoteBuffer() {
        VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    static constexpr std::size_t kTextOffset = 256;
    wchar_t* Text() const { return reinterpret_cast<wchar_t*>(memory_ + kTextOffset); }
    char* Start() const { return memory_; }

    template <typename T>
    void Write(const T& value, std::size_t offset = 0) {
        WriteProcessMemory(process_, memory_ + offset, &value, sizeof value, nullptr);
    }
    template <typename T>
    void Read(T& value) const {
        ReadProcessMemory(process_, memory_, &value, sizeof value, nullptr);
    }
    // Sends `message` to `control` with `value` copied into the buffer as its lParam, and reads
    // the value back as the control left it.
    template <typename T>
    void Exchange(HWND control, UINT message, WPARAM wParam, T& value) {
        Write(value);
        SendMessageW(control, message, wParam, reinterpret_cast<LPARAM>(memory_));
        Read(value);
    }
    std::wstring ReadText() const {
        std::vector<wchar_t> text(kTextUnits, L'\0');
        ReadProcessMemory(process_, Text(), text.data(), text.size() * sizeof(wchar_t), nullptr);
        text.back() = L'\0';
        return text.data();
    }

private:
    static constexpr std::size_t kSize = kTextOffset + kTextUnits * sizeof(wchar_t);
    HANDLE process_ = nullptr;
    char* memory_ = nullptr;
};

std::string Json(const std::wstring& text) {
    std::string out = "\"";
    for (const wchar_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != L'"' && unit != L'\\') {
            out += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? "" : ",") + items[i];
    }
    return out + "]";
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
    return FindWindowExW(parent, nullptr, className, nullptr);
}

std::vector<std::string> ColumnTitles(HWND list, RemoteBuffer& remote) {
    const HWND header = ListView_GetHeader(list);
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    std::vector<std::string> titles;
    for (int column = 0; column < count; ++column) {
        LVCOLUMNW heading{};
        heading.mask = LVCF_TEXT;
        heading.pszText = remote.Text();
        heading.cchTextMax = kTextUnits;
        remote.Write(heading);
        SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(remote.Start()));
        titles.push_back(Json(remote.ReadText()));
    }
    return titles;
}

std::vector<std::string> Rows(HWND list, RemoteBuffer& remote, int columns) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<std::string> rows;
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = remote.Text();
            item.cchTextMax = kTextUnits;
            remote.Write(item);
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(remote.Start()));
            cells.push_back(Json(remote.ReadText()));
        }
        rows.push_back(JsonList(cells));
    }
    return rows;
}

std::vector<std::string> StatusParts(HWND bar, RemoteBuffer& remote) {
    const int count = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    std::vector<std::string> parts;
    for (int part = 0; part < count; ++part) {
        remote.Write(wchar_t{});
        SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(remote.Text()));
        parts.push_back(Json(remote.ReadText()));
    }
    return parts;
}

// "separator", "hidden", "enabled" or "disabled" for each button, left to right.
std::vector<std::string> ToolbarButtons(HWND bar, RemoteBuffer& remote) {
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    std::vector<std::string> buttons;
    for (int index = 0; index < count; ++index) {
        SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(remote.Start()));
        TBBUTTON button{};
        remote.Read(button);
        const char* state = (button.fsStyle & BTNS_SEP) != 0          ? "separator"
                            : (button.fsState & TBSTATE_HIDDEN) != 0  ? "hidden"
                            : (button.fsState & TBSTATE_ENABLED) != 0 ? "enabled"
                                                                      : "disabled";
        buttons.push_back(Json(std::wstring(state, state + std::strlen(state))));
    }
    return buttons;
}

// The visible top-level windows of the window's process with the class name given.
std::vector<HWND> ShownWindowsOfClass(HWND window, const wchar_t* className) {
    struct Search {
        DWORD processId = 0;
        const wchar_t* className;
        std::vector<HWND> found;
    } search{0, className, {}};
    GetWindowThreadProcessId(window, &search.processId);
    EnumWindows(
        [](HWND candidate, LPARAM context) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(context);
            DWORD processId = 0;
            GetWindowThreadProcessId(candidate, &processId);
            wchar_t name[64] = {};
            GetClassNameW(candidate, name, 64);
            if (processId == wanted.processId && IsWindowVisible(candidate) &&
                std::wstring(name) == wanted.className) {
                wanted.found.push_back(candidate);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A picture control that shows a bitmap, as "LEFT TOP WIDTH HEIGHT" in its dialog's client area;
// empty for any other control.
std::string Picture(HWND dialog, HWND control) {
    if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP ||
        SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0) == 0) {
        return {};
    }
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    char place[64];
    std::snprintf(place, sizeof place, "\"%ld %ld %ld %ld\"", rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top);
    return place;
}

// The dialogs and message boxes shown, each as its title, the texts of its controls in their
// order and the places of its pictures.
std::vector<std::string> Dialogs(HWND window) {
    std::vector<std::string> dialogs;
    for (HWND dialog : ShownWindowsOfClass(window, L"#32770")) {
        std::vector<std::string> texts;
        std::vector<std::string> pictures;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            std::vector<wchar_t> text(kTextUnits, L'\0');
            SendMessageW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
            texts.push_back(Json(text.data()));
            if (std::string place = Picture(dialog, child); !place.empty()) {
                pictures.push_back(place);
            }
        }
        std::vector<wchar_t> title(kTextUnits, L'\0');
        GetWindowTextW(dialog, title.data(), static_cast<int>(title.size()));
        dialogs.push_back("{\"title\":" + Json(title.data()) + ",\"texts\":" + JsonList(texts) +
                          ",\"pictures\":" + JsonList(pictures) + "}");
    }
    return dialogs;
}

int SelectedRow(HWND list) {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

// The sorted column and its direction as the header's arrows show them; null for none.
std::string SortArrow(HWND list, RemoteBuffer& remote) {
    const HWND header = ListView_GetHeader(list);
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < count; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        remote.Exchange(header, HDM_GETITEMW, static_cast<WPARAM>(column), item);
        if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0) {
            char arrow[32];
            std::snprintf(arrow, sizeof arrow, "[%d,\"%s\"]", column,
                          (item.fmt & HDF_SORTUP) != 0 ? "up" : "down");
            return arrow;
        }
    }
    return "null";
}

// The rows whose first cell shows an image.
std::vector<std::string> MarkedRows(HWND list, RemoteBuffer& remote) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<std::string> marked;
    for (int row = 0; row < count; ++row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = I_IMAGENONE;
        remote.Exchange(list, LVM_GETITEMW, 0, item);
        if (item.iImage >= 0) {
            marked.push_back(std::to_string(row));
        }
    }
    return marked;
}

std::string FilterText(HWND window) {
    const HWND field = ChildOfClass(window, WC_EDITW);
    if (field == nullptr || !IsWindowVisible(field)) {
        return "null";
    }
    // WM_GETTEXT itself: GetWindowText does not ask another process's controls.
    std::vector<wchar_t> text(kTextUnits, L'\0');
    SendMessageW(field, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return Json(text.data());
}

void PrintState(HWND window) {
    if (window == nullptr) {
        std::printf("{\"found\":false}\n");
        return;
    }
    std::vector<wchar_t> title(kTextUnits, L'\0');
    GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
    RemoteBuffer remote(window);
    const HWND list = ChildOfClass(window, WC_LISTVIEWW);
    const HWND bar = ChildOfClass(window, STATUSCLASSNAMEW);
    const HWND toolbar = ChildOfClass(window, TOOLBARCLASSNAMEW);
    const std::vector<std::string> columns =
        list ? ColumnTitles(list, remote) : std::vector<std::string>{};
    std::printf(
        "{\"found\":true,\"title\":%s,\"iconic\":%s,\"foreground\":%s,\"columns\":%s,"
        "\"rows\":%s,\"selected\":%d,\"sort\":%s,\"marked\":%s,\"filter\":%s,"
        "\"status\":%s,\"toolbar\":%s,\"dialogs\":%s,\"menuOpen\":%s}\n",
        Json(title.data()).c_str(), IsIconic(window) ? "true" : "false",
        GetForegroundWindow() == window ? "true" : "false", JsonList(columns).c_str(),
        JsonList(list ? Rows(list, remote, static_cast<int>(columns.size()))
                      : std::vector<std::string>{})
            .c_str(),
        list ? SelectedRow(list) : -1, list ? SortArrow(list, remote).c_str() : "null",
        JsonList(list ? MarkedRows(list, remote) : std::vector<std::string>{}).c_str(),
        FilterText(window).c_str(),
        JsonList(bar ? StatusParts(bar, remote) : std::vector<std::string>{}).c_str(),
        JsonList(toolbar ? ToolbarButtons(toolbar, remote) : std::vector<std::string>{}).c_str(),
        JsonList(Dialogs(window)).c_str(),
        ShownWindowsOfClass(window, L"#32768").empty() ? "false" : "true");
}

void PrintCount(HWND window) {
    if (window == nullptr) {
        std::printf("{\"found\":false}\n");
        return;
    }
    RemoteBuffer remote(window);
    const HWND list = ChildOfClass(window, WC_LISTVIEWW);
    const HWND bar = ChildOfClass(window, STATUSCLASSNAMEW);
    std::printf("{\"found\":true,\"items\":%d,\"status\":%s}\n",
                list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : -1,
                JsonList(bar ? StatusParts(bar, remote) : std::vector<std::string>{}).c_str());
}

void PrintClipboard() {
    if (OpenClipboard(nullptr) == FALSE) {
        std::printf("null\n");
        return;
    }
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    std::string html = "null";
    if (HANDLE data = GetClipboardData(RegisterClipboardFormatW(L"HTML Format"))) {
        const auto* bytes = static_cast<const unsigned char*>(GlobalLock(data));
        html = Json(std::wstring(bytes, bytes + std::strlen(reinterpret_cast<const char*>(bytes))));
        GlobalUnlock(data);
    }
    CloseClipboard();
    std::printf("{\"text\":%s,\"html\":%s}\n", Json(text).c_str(), html.c_str());
}

// The middle of a rectangle in a control's client area, as a point of the screen: "X Y".
void PrintScreenMiddle(HWND control, const RECT& rect) {
    POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(control, &middle);
    std::printf("%ld %ld\n", middle.x, middle.y);
}

void PrintHeaderPoint(HWND list, int column, RemoteBuffer& remote) {
    const HWND header = ListView_GetHeader(list);
    RECT item{};
    remote.Exchange(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), item);
    PrintScreenMiddle(header, item);
}

void SelectRow(HWND list, int row, RemoteBuffer& remote) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    remote.Write(item);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.Start()));
}

void PrintRowPoint(HWND list, int row, RemoteBuffer& remote) {
    RECT label{};
    label.left = LVIR_LABEL;
    remote.Exchange(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), label);
    PrintScreenMiddle(list, label);
}

// The text of the tool tip the window's process shows; null while none is shown.
void PrintToolTip(HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip != nullptr;
         tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(tip, &process);
        if (process == owner && IsWindowVisible(tip)) {
            std::vector<wchar_t> text(kTextUnits, L'\0');
            SendMessageW(tip, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
            std::printf("%s\n", Json(text.data()).c_str());
            return;
        }
    }
    std::printf("null\n");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: win-probe COMMAND TITLE [N]\n");
        return 2;
    }
    const std::wstring command = argv[1];
    // Message boxes carry the main window's title: the main window is the one with the list.
    // Other windows (the save dialog) are found by their title alone.
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, argv[2])) != nullptr &&
           ChildOfClass(window, WC_LISTVIEWW) == nullptr) {
    }
    if (window == nullptr) {
        window = FindWindowW(nullptr, argv[2]);
    }
    if (command == L"state") {
        PrintState(window);
        return 0;
    }
    if (command == L"count") {
        PrintCount(window);
        return 0;
    }
    if (command == L"clipboard") {
        PrintClipboard();
        return 0;
    }
    if (window == nullptr) {
        return 1;
    }
    if (command == L"tooltip") {
        PrintToolTip(window);
        return 0;
    }
    if (command == L"minimize") {
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    }
    if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    const HWND list = ChildOfClass(window, WC_LISTVIEWW);
    if (argc != 4 || list == nullptr) {
        return 2;
    }
    const int number = _wtoi(argv[3]);
    RemoteBuffer remote(window);
    if (command == L"header") {
        PrintHeaderPoint(list, number, remote);
    } else if (command == L"select") {
        SelectRow(list, number, remote);
    } else if (command == L"row") {
        PrintRowPoint(list, number, remote);
    } else {
        return 2;
    }
    return 0;
}

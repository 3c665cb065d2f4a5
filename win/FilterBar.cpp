/*
 * Builds a label and an edit field as children of the parent, shown only while the bar is open.
 * Typing sends the field's lowered text to the changed callback; Escape closes the bar. Open and
 * Close send the parent WM_SIZE with zero sizes so that it lays out again, and Layout places the
 * bar at the given top and returns the height it took, 0 while closed. Emptying the field on close
 * makes the edit control report a change, so the callback also receives empty text.
 */
#include "win/FilterBar.h"

#include <commctrl.h>

namespace win {

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kMargin = 2;  // at 96 dpi, around and between the label and the field

int Scaled(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

SIZE TextSize(HWND window, HFONT font) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    HDC context = GetDC(window);
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE size{};
    // Empty text is measured as "Ag", so the height is still a full line's.
    GetTextExtentPoint32W(context, text.empty() ? L"Ag" : text.c_str(),
                          text.empty() ? 2 : static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(window, context);
    return size;
}

}  // namespace

FilterBar::FilterBar(HWND parent, HINSTANCE instance,
                     std::function<void(const std::u16string&)> changed)
    : label_(CreateWindowExW(0, WC_STATICW, L"&Filter:", WS_CHILD | SS_LEFT | SS_CENTERIMAGE, 0, 0,
                             0, 0, parent, nullptr, instance, nullptr)),
      field_(CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                             WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, parent, nullptr,
                             instance, nullptr)),
      changed_(std::move(changed)) {
    SendMessageW(field_, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(L"Text in any column"));
    SetWindowSubclass(field_, FieldProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

FilterBar::~FilterBar() {
    RemoveWindowSubclass(field_, FieldProc, kSubclassId);
}

void FilterBar::Open() {
    // The parent is asked to lay out again only when the bar becomes visible; reopening an open
    // bar just refocuses it.
    const bool wasOpen = IsOpen();
    ShowWindow(label_, SW_SHOW);
    ShowWindow(field_, SW_SHOW);
    if (!wasOpen) {
        SendMessageW(GetParent(field_), WM_SIZE, 0, 0);
    }
    SetFocus(field_);
    // All the text is selected, so typing replaces the previous filter.
    SendMessageW(field_, EM_SETSEL, 0, -1);
}

void FilterBar::Close() {
    // Setting the text raises EN_CHANGE, so the callback receives empty text and the filter
    // clears.
    SetWindowTextW(field_, L"");
    ShowWindow(label_, SW_HIDE);
    ShowWindow(field_, SW_HIDE);
    SendMessageW(GetParent(field_), WM_SIZE, 0, 0);
    // With no window set, focus is left where it is.
    if (focusAfterClose_ != nullptr) {
        SetFocus(focusAfterClose_);
    }
}

bool FilterBar::Command(WORD code, HWND from) {
    if (from != field_) {
        return false;
    }
    // Every notice from the field counts as handled, but only EN_CHANGE acts.
    if (code == EN_CHANGE) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field_)) + 1, L'\0');
        GetWindowTextW(field_, text.data(), static_cast<int>(text.size()));
        text.pop_back();
        // Each unit folded on its own, as the table's rows are.
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
        changed_(std::u16string(text.begin(), text.end()));
    }
    return true;
}

void FilterBar::SetFont(HFONT font) {
    font_ = font;
    for (HWND child : {label_, field_}) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

int FilterBar::Layout(int top, int width, UINT dpi) {
    if (!IsOpen()) {
        return 0;
    }
    const int margin = Scaled(kMargin, dpi);
    const SIZE label = TextSize(label_, font_);
    // Example at 144 dpi: margin 3, padding 6, so a label 20 pixels tall gives a field 32 pixels
    // tall, and the bar takes 38.
    const int fieldHeight = label.cy + 2 * Scaled(4, dpi);
    MoveWindow(label_, margin, top + margin, label.cx, fieldHeight, TRUE);
    const int fieldLeft = 2 * margin + label.cx;
    // The field fills the rest of the width, minus the outer margin.
    MoveWindow(field_, fieldLeft, top + margin, width - fieldLeft - margin, fieldHeight, TRUE);
    return fieldHeight + 2 * margin;
}

LRESULT CALLBACK FilterBar::FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*id*/, DWORD_PTR self) {
    // WM_KEYDOWN closes the bar; the Esc WM_CHAR that follows is swallowed as well.
    if (wParam == VK_ESCAPE && (message == WM_KEYDOWN || message == WM_CHAR)) {
        if (message == WM_KEYDOWN) {
            reinterpret_cast<FilterBar*>(self)->Close();
        }
        return 0;  // no beep for the Esc character
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

}  // namespace win

#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

// The filter field above the appliance table, hidden until asked for: a labelled edit field. Esc
// in the field clears it and hides the bar; `changed` hears the field's text as the user types.
class FilterBar {
public:
    FilterBar(HWND parent, HINSTANCE instance, std::function<void(const std::u16string&)> changed);
    ~FilterBar();
    FilterBar(const FilterBar&) = delete;
    FilterBar& operator=(const FilterBar&) = delete;

    // Shows the bar and puts the focus in the field, its text selected.
    void Open();
    // Clears the field and hides the bar; the focus goes to `focusAfterClose`.
    void Close();
    void SetFocusAfterClose(HWND window) { focusAfterClose_ = window; }
    HWND Field() const { return field_; }
    bool IsOpen() const { return IsWindowVisible(field_) != FALSE; }
    // The parent's WM_COMMAND; true when it was the field's.
    bool Command(WORD code, HWND from);
    void SetFont(HFONT font);
    // Places the bar across the parent's client area at `top`; returns its height, 0 when hidden.
    int Layout(int top, int width, UINT dpi);

private:
    static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);

    HWND label_;
    HWND field_;
    HWND focusAfterClose_ = nullptr;
    HFONT font_ = nullptr;
    std::function<void(const std::u16string&)> changed_;
};

}  // namespace win

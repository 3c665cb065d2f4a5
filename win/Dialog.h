#pragma once

#include <windows.h>

#include <string>

namespace win {

// A dialog from a resource template whose messages go to a C++ object. An exception that escapes
// a handler is shown in the standard error box and closes nothing.
class Dialog {
public:
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

protected:
    explicit Dialog(HINSTANCE instance) : instance_(instance) {}

    INT_PTR RunModal(int templateId, HWND owner);
    void CreateModeless(int templateId, HWND owner);
    // A message for the dialog; TRUE when handled.
    virtual INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    HWND item(int id) const { return GetDlgItem(dialog_, id); }
    std::wstring ItemText(int id) const;
    void SetItemText(int id, const std::wstring& text);

    HINSTANCE instance_;
    HWND dialog_ = nullptr;

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace win

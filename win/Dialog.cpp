/*
 * Binds a dialog window to its Dialog object. RunModal and CreateModeless pass the object as the
 * creation parameter; Procedure stores it in DWLP_USER on WM_INITDIALOG and forwards that message
 * and every later one to Handle. Messages that arrive before WM_INITDIALOG go unhandled. dialog_
 * is set on init and cleared after WM_NCDESTROY, so it is null outside that span.
 */
#include "win/Dialog.h"

#include <exception>

#include "win/MessageBoxes.h"

namespace win {

INT_PTR Dialog::RunModal(int templateId, HWND owner) {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(templateId), owner, Procedure,
                           reinterpret_cast<LPARAM>(this));
}

void Dialog::CreateModeless(int templateId, HWND owner) {
    CreateDialogParamW(instance_, MAKEINTRESOURCEW(templateId), owner, Procedure,
                       reinterpret_cast<LPARAM>(this));
}

std::wstring Dialog::ItemText(int id) const {
    // One extra unit makes room for the terminating nul; resizing to the count of copied units
    // then drops it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item(id))) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetDlgItemTextW(dialog_, id, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Dialog::SetItemText(int id, const std::wstring& text) {
    SetDlgItemTextW(dialog_, id, text.c_str());
}

INT_PTR CALLBACK Dialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<Dialog*>(lParam);
        self->dialog_ = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (self == nullptr) {
        return FALSE;
    }
    try {
        const INT_PTR handled = self->Handle(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            self->dialog_ = nullptr;
        }
        return handled;
    } catch (const std::exception& error) {
        // After an escaped exception is shown, the message counts as handled.
        ShowError(dialog, error.what());
    }
    return TRUE;
}

}  // namespace win

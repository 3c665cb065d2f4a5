/*
 * Runs the modal value prompt. QueryValue stores the caption, the prompt, the mask flag and a
 * pointer to the caller's string, then runs the dialog. FormShow fills the controls from these,
 * and FitToPrompt grows the dialog to fit the wrapped prompt. An idle timer, restarted on every
 * edit change, cancels after 30 seconds. OK writes the typed text, one byte per character, into
 * the caller's string. Every way out passes through Close, and wide copies of the text are zeroed
 * before they are dropped.
 */
#include "win/uInputQuery.h"

#include "base/Latin1Wide.h"
#include "base/SecretText.h"
#include "win/DialogIds.h"

namespace {

constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleTimeout = 30000;  // ms

// Zeroes a wide text that held a password, then empties it.
void WipeWide(std::wstring& text) {
    // Zeroes the whole capacity, not just the size, so characters left over from longer earlier
    // contents are cleared too.
    SecureZeroMemory(text.data(), text.capacity() * sizeof(wchar_t));
    text.clear();
}

}  // namespace

bool TQueryBox::QueryValue(const std::string& caption, const std::string& prompt, bool masked,
                           std::string& value) {
    caption_ = base::WideFromLatin1(caption);
    prompt_ = base::WideFromLatin1(prompt);
    masked_ = masked;
    value_ = &value;
    const INT_PTR result = RunModal(IDD_QUERY_BOX, GetActiveWindow());
    // The pointer is valid only while the dialog runs, so it is cleared before returning.
    value_ = nullptr;
    return result == IDOK;
}

INT_PTR TQueryBox::Handle(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            FormShow();
            // FALSE because FormShow has already set focus to the edit with WM_NEXTDLGCTL.
            return FALSE;
        case WM_TIMER:
            if (wParam == kIdleTimer) {
                Close(IDCANCEL);
            }
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_QUERY_EDIT:
                    // Each change gives the user another full wait.
                    if (HIWORD(wParam) == EN_CHANGE) {
                        // SetTimer with the same id replaces the running timer, so the full 30
                        // seconds start again.
                        SetTimer(dialog_, kIdleTimer, kIdleTimeout, nullptr);
                    }
                    return TRUE;
                case IDOK:
                    Button1Click();
                    return TRUE;
                case IDCANCEL:
                    Close(IDCANCEL);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

void TQueryBox::FormShow() {
    SetWindowTextW(dialog_, caption_.c_str());
    SetItemText(IDC_QUERY_LABEL, prompt_);
    SendDlgItemMessageW(dialog_, IDC_QUERY_EDIT, EM_SETPASSWORDCHAR, masked_ ? L'*' : 0, 0);
    std::wstring start = base::WideFromLatin1(*value_);
    SetItemText(IDC_QUERY_EDIT, start);
    WipeWide(start);
    FitToPrompt();
    SetTimer(dialog_, kIdleTimer, kIdleTimeout, nullptr);
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(IDC_QUERY_EDIT)), TRUE);
}

// The label takes the height its wrapped lines need; what lies below it moves down with it.
void TQueryBox::FitToPrompt() {
    HWND label = item(IDC_QUERY_LABEL);
    RECT place{};
    GetWindowRect(label, &place);
    // Turns screen coordinates into the dialog's client coordinates, which MoveWindow on a child
    // expects.
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&place), 2);
    RECT needed = place;
    HDC context = GetDC(label);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    DrawTextW(context, prompt_.c_str(), static_cast<int>(prompt_.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(context, previous);
    ReleaseDC(label, context);
    // For example, a label 20 high whose wrapped text needs 48 gives extra 28. A shorter prompt
    // gives a negative extra and shrinks the dialog.
    const int extra = (needed.bottom - needed.top) - (place.bottom - place.top);
    MoveWindow(label, place.left, place.top, place.right - place.left, needed.bottom - needed.top,
               FALSE);
    for (int id : {IDC_QUERY_EDIT, IDOK, IDCANCEL}) {
        RECT bounds{};
        GetWindowRect(item(id), &bounds);
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&bounds), 2);
        MoveWindow(item(id), bounds.left, bounds.top + extra, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, FALSE);
    }
    RECT window{};
    GetWindowRect(dialog_, &window);
    SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + extra, SWP_NOMOVE | SWP_NOZORDER);
}

void TQueryBox::Button1Click() {
    std::wstring typed = ItemText(IDC_QUERY_EDIT);
    // One byte per character, as the protocol carries it: what has no Latin-1 byte becomes "?".
    std::string answer;
    for (const wchar_t character : typed) {
        answer.push_back(
            static_cast<unsigned long>(character) > 0xFF ? '?' : static_cast<char>(character));
    }
    WipeWide(typed);
    // The caller's old contents are wiped before the new answer replaces them.
    base::Wipe(*value_);
    *value_ = answer;
    base::Wipe(answer);
    Close(IDOK);
}

// The edit gives its text back to the system empty, whatever the way out.
void TQueryBox::Close(INT_PTR result) {
    // Empties the edit before EndDialog, so the typed text does not stay in the control.
    SetItemText(IDC_QUERY_EDIT, L"");
    KillTimer(dialog_, kIdleTimer);
    EndDialog(dialog_, result);
}

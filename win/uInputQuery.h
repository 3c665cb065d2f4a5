#pragma once

#include <string>

#include "win/Dialog.h"

// The one-line prompt for appliance passwords. Its height follows the prompt, and it gives up by
// itself, as Cancel, when the text has not changed for 30 seconds.
class TQueryBox : private win::Dialog {
public:
    explicit TQueryBox(HINSTANCE instance) : win::Dialog(instance) {}

    // Shows the prompt modally. True on OK, with `value` set to the text as typed; on any other
    // way out false, with `value` as it came in.
    bool QueryValue(const std::string& caption, const std::string& prompt, bool masked,
                    std::string& value);

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FormShow();
    void FitToPrompt();
    void Button1Click();
    void Close(INT_PTR result);

    std::wstring caption_;
    std::wstring prompt_;
    bool masked_ = false;
    std::string* value_ = nullptr;
};

#pragma once

#include "win/Dialog.h"

// The About box: the program's picture, and over it the program's name, its version and its
// copyright line from the executable's version information. Not modal; closing it hides it.
class TAboutForm : private win::Dialog {
public:
    explicit TAboutForm(HINSTANCE instance);
    ~TAboutForm() override;

    HWND handle() const { return dialog_; }
    // Shows the box, or brings it to the front when it is open already.
    void ShowAbout();

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FormCreate();
    void ShowPicture(UINT dpi);

    HBRUSH background_;
    HBITMAP picture_ = nullptr;
};

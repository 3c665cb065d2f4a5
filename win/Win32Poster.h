#pragma once

#include <windows.h>

#include "net/UdpListener.h"

namespace win {

// Work handed over to a window's thread arrives as this message, its callable in lParam.
inline constexpr UINT kRunPostedWork = WM_APP + 1;

// Hands work to `window`'s thread with PostMessage; the window runs it with RunPostedWork().
net::Poster WindowPoster(HWND window);
// Runs (and frees) the work a kRunPostedWork message carries.
void RunPostedWork(LPARAM work);

}  // namespace win

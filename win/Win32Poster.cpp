/*
 * Moves callables to a window's thread as heap pointers inside posted messages. WindowPoster
 * allocates each one, and RunPostedWork takes ownership on the window's thread, then frees it
 * after running.
 */
#include "win/Win32Poster.h"

#include <functional>
#include <memory>
#include <utility>

namespace win {

net::Poster WindowPoster(HWND window) {
    return [window](std::function<void()> work) {
        auto posted = std::make_unique<std::function<void()>>(std::move(work));
        // If posting fails, the unique_ptr still owns the work and frees it here, so that work
        // never runs.
        if (PostMessageW(window, kRunPostedWork, 0, reinterpret_cast<LPARAM>(posted.get()))) {
            posted.release();  // the message owns it now
        }
    };
}

void RunPostedWork(LPARAM work) {
    const std::unique_ptr<std::function<void()>> posted(
        reinterpret_cast<std::function<void()>*>(work));
    (*posted)();
}

}  // namespace win

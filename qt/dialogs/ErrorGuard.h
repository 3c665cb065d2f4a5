#pragma once

#include <exception>
#include <utility>

class QWidget;

namespace dialogs::detail {
// Shows the standard error box (a generic text when `message` is null) and swallows anything
// that showing it may raise.
void ReportEscapedError(QWidget* parent, const char* message) noexcept;
}  // namespace dialogs::detail

// Every entry point from Qt into a handler of a window, a dialog or a start-up creation step runs
// through here: exceptions must never unwind through Qt's frames. An escaping error is shown in
// the standard error box and the program goes on.
template <class F>
void RunGuarded(QWidget* parent, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& error) {
        dialogs::detail::ReportEscapedError(parent, error.what());
    } catch (...) {
        dialogs::detail::ReportEscapedError(parent, nullptr);
    }
}

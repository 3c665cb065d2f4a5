/*
 * Sets up a nonblocking pipe, a notifier on its read end, and handlers for the three signals. A
 * signal writes one byte; Drain, run from the event loop, empties the pipe and calls the callback.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace platform {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// Written from the signal handler: a plain integer is all it may touch.
volatile sig_atomic_t gWriteEnd = -1;

// Saves and restores errno so that the interrupted code never sees the write's error.
extern "C" void NoteSignal(int /*signal*/) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    std::array<int, 2> ends{};
    // Nonblocking, so the handler's write never blocks on a full pipe and Drain's read loop stops
    // once the pipe is empty. A failure throws before any handler is installed.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the signal pipe");
    }
    readEnd_ = ends[0];
    gWriteEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Drain(); });

    struct sigaction action {};
    action.sa_handler = NoteSignal;
    // System calls interrupted by a signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

// The default dispositions return before the write end is closed, so no handler writes to a closed
// or reused descriptor.
TerminationSignals::~TerminationSignals() {
    for (const int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    notifier_.reset();
    ::close(gWriteEnd);
    gWriteEnd = -1;
    ::close(readEnd_);
}

void TerminationSignals::Drain() {
    std::array<char, 64> bytes{};
    // Several signals that arrive before the event loop runs yield a single onSignal_ call.
    while (::read(readEnd_, bytes.data(), bytes.size()) > 0) {
    }
    onSignal_();
}

}  // namespace platform

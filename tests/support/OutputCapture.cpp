#include "tests/support/OutputCapture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

void FlushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

}  // namespace

// A file rather than a pipe: nothing reads while the test runs, and a full pipe would block it.
OutputCapture::OutputCapture() : file_(::memfd_create("captured-output", MFD_CLOEXEC)) {
    if (file_ < 0) {
        throw std::runtime_error("cannot create the capture file");
    }
    FlushAll();
    savedOut_ = ::dup(STDOUT_FILENO);
    savedErr_ = ::dup(STDERR_FILENO);
    ::dup2(file_, STDOUT_FILENO);
    ::dup2(file_, STDERR_FILENO);
}

// Output captured up to a failed assertion still reaches the log.
OutputCapture::~OutputCapture() {
    if (savedOut_ >= 0) {
        std::cout << finish() << std::flush;
    }
    ::close(file_);
}

std::string OutputCapture::finish() {
    restore();
    std::string captured;
    char chunk[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file_, chunk, sizeof chunk, at);
        if (got <= 0) {
            break;
        }
        captured.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
    return captured;
}

void OutputCapture::restore() {
    if (savedOut_ < 0) {
        return;
    }
    FlushAll();
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    ::close(savedOut_);
    ::close(savedErr_);
    savedOut_ = savedErr_ = -1;
}

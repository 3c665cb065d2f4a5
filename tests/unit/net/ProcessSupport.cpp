/*
 * Linux process helpers for the tests. OpenDescriptorCount counts the entries of /proc/self/fd.
 * NoFreeDescriptors lowers the soft descriptor limit to 0 for its lifetime and puts the saved
 * limits back afterwards. RunInPrivateNetwork forks a child that moves into a new network
 * namespace, runs the body there and writes its text to a pipe. The parent reads that text to
 * end-of-file and then reaps the child.
 */
#include "ProcessSupport.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>

int OpenDescriptorCount() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

NoFreeDescriptors::NoFreeDescriptors() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit none = saved_;
    // Only the soft limit drops to 0, so no new descriptor can be opened; the hard limit is kept,
    // so the destructor can raise it again.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_NOFILE, &none);
}

NoFreeDescriptors::~NoFreeDescriptors() {
    setrlimit(RLIMIT_NOFILE, &saved_);
}

std::optional<std::string> RunInPrivateNetwork(const std::function<std::string()>& body) {
    // Exit code 3 is set aside to mean "no namespace"; a child that ran the body exits with 0 or
    // 1.
    constexpr int kNoNamespace = 3;
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    // The child must not repeat output still buffered here.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Creating a network namespace needs privilege, so this fails in many environments, and
        // the caller then gets no value.
        if (unshare(CLONE_NEWNET) != 0) {
            _exit(kNoNamespace);
        }
        const std::string text = body();
        const bool written =
            write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the parent.
        _exit(written ? 0 : 1);
    }
    // The parent must close its copy of the write end, or read would never see end-of-file.
    close(channel[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    // A failed fork, with child below 0, is reported as text rather than as no value.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return "(child process lost)";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) {
        return std::nullopt;
    }
    // A child killed by a signal or exiting with 1 still returns whatever text it wrote, followed
    // by the marker.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        text += "(child process failed)";
    }
    return text;
}

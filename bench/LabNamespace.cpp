/*
 * Finds the lab's namespace files from LAB_NAME, checks the process's own network namespace
 * against one, and moves the calling thread in and back with setns. LabNamespaceScope opens a
 * descriptor to its starting namespace before entering the lab's one, and uses it to return.
 */
#include "bench/LabNamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

int OpenNamespace(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail("cannot open network namespace " + path + " (run inside lab/lab.sh run)");
    }
    return fd;
}

}  // namespace

std::string LabNamespacePath(char side) {
    const char* name = std::getenv("LAB_NAME");
    if (name == nullptr || *name == '\0') {
        throw std::runtime_error("LAB_NAME is unset: run inside lab/lab.sh run");
    }
    // With LAB_NAME=demo and side 'b' this gives /run/netns/demo-b.
    return std::string("/run/netns/") + name + '-' + side;
}

void RequireLabNamespace(char side) {
    const std::string lab = LabNamespacePath(side);
    struct stat own {};
    struct stat wanted {};
    // Two namespace files name the same namespace exactly when their device and inode numbers
    // match.
    if (stat("/proc/self/ns/net", &own) != 0 || stat(lab.c_str(), &wanted) != 0 ||
        own.st_dev != wanted.st_dev || own.st_ino != wanted.st_ino) {
        throw std::runtime_error("refusing to run outside the lab's namespace " + lab +
                                 " (lab/lab.sh exec NAME " + side + " ...)");
    }
}

LabNamespaceScope::LabNamespaceScope(char side) : home_(OpenNamespace("/proc/self/ns/net")) {
    const std::string lab = LabNamespacePath(side);
    const int target = OpenNamespace(lab);
    // errno is kept before close, which may change it, and is restored for Fail so the message
    // reports the setns error.
    const int error = setns(target, CLONE_NEWNET) == 0 ? 0 : errno;
    close(target);
    if (error != 0) {
        // The destructor will not run for a constructor that throws, so home_ is closed here.
        close(home_);
        errno = error;
        Fail("cannot enter network namespace " + lab);
    }
}

LabNamespaceScope::~LabNamespaceScope() {
    if (setns(home_, CLONE_NEWNET) != 0) {
        // Staying in the other namespace would send the rest of the run's traffic there.
        std::abort();
    }
    close(home_);
}

}  // namespace bench

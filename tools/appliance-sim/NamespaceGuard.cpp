#include "NamespaceGuard.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sim {
namespace {

bool SameNamespace(const struct stat& a, const char* path) {
    struct stat b {};
    return stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A private namespace is one made with "ip netns add" (as the lab does), which names it under
// /run/netns, and is not the namespace of process 1.
bool InPrivateNamespace() {
    struct stat own {};
    if (stat("/proc/self/ns/net", &own) != 0 || SameNamespace(own, "/proc/1/ns/net")) {
        return false;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", error)) {
        if (SameNamespace(own, entry.path().c_str())) {
            return true;
        }
    }
    return false;
}

}  // namespace

void RequireSafeNetwork(const SimOptions& options) {
    const bool loopbackOnly =
        options.bindAddress.starts_with("127.") && options.reply != ReplyMode::Broadcast;
    if (!loopbackOnly && !InPrivateNamespace()) {
        throw std::runtime_error(
            "refusing to run outside a private network namespace: run it inside a lab namespace "
            "(lab/lab.sh exec NAME a appliance-sim ...), or bind to 127.0.0.1 with --reply "
            "unicast or --reply sender");
    }
}

}  // namespace sim

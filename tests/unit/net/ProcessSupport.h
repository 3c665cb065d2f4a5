#pragma once

#include <functional>
#include <optional>
#include <string>

// How many descriptors (on Windows: handles) this process holds open.
int OpenDescriptorCount();

// Windows has neither a descriptor limit to lower nor network namespaces: the tests that need
// them are left out of its build.
#ifndef _WIN32
#include <sys/resource.h>

// While it lives, no new descriptor can be opened.
class NoFreeDescriptors {
public:
    NoFreeDescriptors();
    ~NoFreeDescriptors();
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit saved_{};
};

// Runs body in a child process inside a network namespace of its own, where nothing can leave
// the machine, and returns the text it produced; no value when no namespace can be created.
std::optional<std::string> RunInPrivateNetwork(const std::function<std::string()>& body);
#endif

#pragma once

#include <functional>
#include <optional>
#include <string>

#include <sys/resource.h>

// How many descriptors this process holds open.
int OpenDescriptorCount();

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

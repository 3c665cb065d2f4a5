#pragma once

#include <string>

namespace bench {

// The lab's namespaces are /run/netns/$LAB_NAME-a and -b (lab/lab.sh run exports LAB_NAME).
std::string LabNamespacePath(char side);

// Throws std::runtime_error unless this process runs in the lab's namespace of `side`: these
// programs broadcast, and that must never reach the machine's own network.
void RequireLabNamespace(char side);

// Moves the calling thread into the lab's namespace of `side` until destroyed. A socket made
// meanwhile stays in that namespace for its whole life.
class LabNamespaceScope {
public:
    explicit LabNamespaceScope(char side);
    ~LabNamespaceScope();
    LabNamespaceScope(const LabNamespaceScope&) = delete;
    LabNamespaceScope& operator=(const LabNamespaceScope&) = delete;

private:
    int home_;
};

}  // namespace bench

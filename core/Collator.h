#pragma once

#include <string_view>

// The user's locale's order of texts, from the front-end's toolkit or system.
namespace core {

class Collator {
public:
    virtual ~Collator() = default;
    // Below, at or above zero as Latin-1 text `a` sorts before, with or after `b`.
    virtual int Compare(std::string_view a, std::string_view b) const = 0;
};

}  // namespace core

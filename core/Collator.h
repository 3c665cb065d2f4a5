#pragma once

#include <memory>
#include <string_view>

// The user's locale's order of texts, from the front-end's toolkit or system.
namespace core {

class Collator {
public:
    virtual ~Collator() = default;
    // Below, at or above zero as Latin-1 text `a` sorts before, with or after `b`.
    virtual int Compare(std::string_view a, std::string_view b) const = 0;

    // A text's collation key, costly to make and cheap to compare: for texts compared many times.
    class Key {
    public:
        virtual ~Key() = default;
        // As Compare of the two texts; `other` comes from the same collator.
        virtual int Compare(const Key& other) const = 0;
    };
    virtual std::unique_ptr<Key> KeyOf(std::string_view text) const = 0;
};

}  // namespace core

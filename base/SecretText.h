#pragma once

#include <string>

namespace base {

// Overwrites the text's whole buffer with zero bytes, then empties it. For texts that held a
// password or anything derived from one.
void Wipe(std::string& text);

// Wipes the text when the scope ends, also when it ends by an exception.
class ScopedWipe {
public:
    explicit ScopedWipe(std::string& text) : text_(text) {}
    ~ScopedWipe() { Wipe(text_); }
    ScopedWipe(const ScopedWipe&) = delete;
    ScopedWipe& operator=(const ScopedWipe&) = delete;

private:
    std::string& text_;
};

}  // namespace base

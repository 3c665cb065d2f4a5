#include "base/SecretText.h"

#include <cstddef>

namespace base {

void Wipe(std::string& text) {
    // The whole capacity, since earlier contents may have been longer than the current one.
    text.resize(text.capacity());
    // Volatile, so the stores cannot be dropped as dead before the buffer is released.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = 0;
    }
    text.clear();
}

}  // namespace base

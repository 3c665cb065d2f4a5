#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace process_memory {

// Calls `visit` with every writable private mapping of this process (heap, stacks, anonymous
// mappings, library data), in chunks that overlap by `overlap` bytes so that nothing shorter is
// split unseen. The bytes are read through /proc/self/mem: freed memory reads like any other,
// and the scan's own buffer is a mapping of its own that it leaves out. Mappings larger than
// `largest` bytes (sanitizer shadow and reservations) are not read; returns how many bytes were
// left out, those and any that could not be read.
std::size_t VisitWritableMemory(
    std::size_t overlap, std::size_t largest,
    const std::function<void(const std::string& mapping, std::string_view bytes)>& visit);

}  // namespace process_memory

/*
 * Reads this process's own writable memory without going through the memory's own addresses.
 * /proc/self/maps gives the mappings whose permissions are read, write and private. Each one is
 * then read through /proc/self/mem into a separate one-mebibyte buffer. The visitor sees each
 * chunk along with the mapping's name. The return value counts what was not read.
 */
#include "tests/hostile/ProcessMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace process_memory {

namespace {

// One mebibyte is both the scan buffer's size and the most read at once.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

struct Mapping {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::string name;
};

// A maps line reads "begin-end perms offset device inode [path]". For example, "rw-p" passes
// because index 0 is 'r', index 1 is 'w' and index 3 is 'p' (private, not 's' shared).
std::vector<Mapping> WritablePrivateMappings() {
    std::ifstream maps("/proc/self/maps");
    std::vector<Mapping> mappings;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, name;
        fields >> range >> permissions >> offset >> device >> inode;
        // The path may contain spaces, so it is the rest of the line. Anonymous mappings have
        // none.
        std::getline(fields >> std::ws, name);
        if (permissions.size() < 4 || permissions[0] != 'r' || permissions[1] != 'w' ||
            permissions[3] != 'p') {
            continue;
        }
        // Both bounds are hexadecimal, and end is exclusive.
        const std::size_t dash = range.find('-');
        mappings.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                            std::stoull(range.substr(dash + 1), nullptr, 16),
                            name.empty() ? "[anonymous]" : name});
    }
    return mappings;
}

// A buffer outside the heap, so that what it holds is not found again in the heap.
class ChunkBuffer {
public:
    ChunkBuffer()
        : bytes_(static_cast<char*>(::mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
        // Throwing here means bytes_ never holds MAP_FAILED once construction succeeds.
        if (bytes_ == MAP_FAILED) {
            throw std::runtime_error("cannot map the scan buffer");
        }
    }
    ~ChunkBuffer() {
        std::memset(bytes_, 0, kChunkBytes);
        ::munmap(bytes_, kChunkBytes);
    }
    ChunkBuffer(const ChunkBuffer&) = delete;
    ChunkBuffer& operator=(const ChunkBuffer&) = delete;

    char* data() const { return bytes_; }
    // The buffer's own mapping is recognised by containing the buffer's start address.
    bool Within(const Mapping& mapping) const {
        const auto address = reinterpret_cast<std::uintptr_t>(bytes_);
        return address >= mapping.begin && address < mapping.end;
    }

private:
    char* bytes_;
};

class MemFile {
public:
    MemFile() : fd_(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) {
            throw std::runtime_error("cannot open /proc/self/mem");
        }
    }
    ~MemFile() { ::close(fd_); }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    // Bytes read, 0 for memory that cannot be read.
    std::size_t Read(char* into, std::uintptr_t address, std::size_t count) const {
        // In /proc/self/mem the file offset is the virtual address. A failed read (-1) or an empty
        // one both give 0, so the caller can count the chunk as left out.
        const ssize_t got = ::pread(fd_, into, count, static_cast<off_t>(address));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    int fd_;
};

}  // namespace

std::size_t VisitWritableMemory(
    std::size_t overlap, std::size_t largest,
    const std::function<void(const std::string& mapping, std::string_view bytes)>& visit) {
    const ChunkBuffer buffer;
    const MemFile memory;
    std::size_t leftOut = 0;
    for (const Mapping& mapping : WritablePrivateMappings()) {
        const std::size_t size = mapping.end - mapping.begin;
        // Skipped without counting it, so the scan never reads its own chunk back into itself.
        if (buffer.Within(mapping)) {
            continue;
        }
        if (size > largest) {
            leftOut += size;
            continue;
        }
        for (std::uintptr_t at = mapping.begin; at < mapping.end;) {
            const std::size_t want = std::min<std::size_t>(kChunkBytes, mapping.end - at);
            const std::size_t got = memory.Read(buffer.data(), at, want);
            // An unreadable chunk is counted and stepped over whole, which keeps the loop moving
            // forward.
            if (got == 0) {
                leftOut += want;
                at += want;
                continue;
            }
            visit(mapping.name, std::string_view(buffer.data(), got));
            // Take a mapping 0x1000–0x301000 with overlap 16. The reads start at 0x1000, 0x100FF0,
            // 0x200FE0 and 0x300FD0, and the last read of 0x30 bytes ends the mapping. Stepping a
            // full `got` when got ≤ overlap keeps `at` from standing still or going back.
            if (at + got >= mapping.end || got <= overlap) {
                at += got;
            } else {
                at += got - overlap;
            }
        }
    }
    return leftOut;
}

}  // namespace process_memory

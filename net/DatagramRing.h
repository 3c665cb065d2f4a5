#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "net/SocketApi.h"

namespace net {

// A bounded first-in first-out queue of datagrams in one block set aside up front. Each is kept
// as its sock::Received followed by its bytes, packed, so a small reply takes little more than
// its size; the block's pages are touched only as records reach them. Not thread-safe.
class DatagramRing {
public:
    struct Entry {
        std::string_view bytes;
        const sock::Received& datagram;
    };

    explicit DatagramRing(std::size_t capacityBytes);
    ~DatagramRing();
    DatagramRing(const DatagramRing&) = delete;
    DatagramRing& operator=(const DatagramRing&) = delete;

    // Keeps a copy of the datagram; false, keeping nothing, when there is no room for it.
    bool Push(std::string_view bytes, const sock::Received& datagram);
    bool Empty() const { return count_ == 0; }
    // The oldest datagram, valid until it is popped. Only when not empty.
    Entry Front() const;
    void Pop();

private:
    static std::size_t RecordBytes(std::size_t dataBytes);
    // Where a record of `bytes` goes, or nothing when it does not fit; may wrap to the bottom.
    std::optional<std::size_t> Place(std::size_t bytes);
    const sock::Received& DatagramAt(std::size_t offset) const;

    const std::size_t capacity_;
    const std::unique_ptr<char[]> block_;
    // The records lie in [tail_, head_), or, once writing has wrapped to the bottom of the
    // block, in [tail_, top_) and [0, head_).
    std::size_t tail_ = 0;
    std::size_t head_ = 0;
    std::size_t top_ = 0;
    bool wrapped_ = false;
    std::size_t count_ = 0;
};

}  // namespace net

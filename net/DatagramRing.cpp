/*
 * Queues received datagrams first-in first-out inside one fixed block. Each record is a
 * sock::Received header followed by its bytes, padded to the header's alignment. Records go at
 * head_ and leave from tail_. When the top is full, writing wraps to the bottom below tail_, and
 * top_ marks where the upper run ends.
 */
#include "net/DatagramRing.h"

#include <cstring>
#include <new>

namespace net {

// The block comes from new[], so offsets that are multiples of the header's alignment are suitably
// aligned.
static_assert(alignof(sock::Received) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

DatagramRing::DatagramRing(std::size_t capacityBytes)
    : capacity_(capacityBytes), block_(std::make_unique_for_overwrite<char[]>(capacityBytes)) {}

DatagramRing::~DatagramRing() {
    while (!Empty()) {
        Pop();
    }
}

// For example, a 24-byte header aligned to 8 with 5 data bytes gives 29, rounded up to 32.
std::size_t DatagramRing::RecordBytes(std::size_t dataBytes) {
    constexpr std::size_t kAlign = alignof(sock::Received);
    return (sizeof(sock::Received) + dataBytes + kAlign - 1) / kAlign * kAlign;
}

std::optional<std::size_t> DatagramRing::Place(std::size_t bytes) {
    // An empty ring starts again at offset 0, so the whole block is free.
    if (Empty()) {
        tail_ = head_ = 0;
        wrapped_ = false;
    }
    // After a wrap, the free space lies between head_ and the oldest record.
    const std::size_t limit = wrapped_ ? tail_ : capacity_;
    if (bytes <= limit - head_) {
        return head_;
    }
    // No room above the newest record: the bottom of the block, below the oldest, if it fits.
    if (!wrapped_ && bytes <= tail_) {
        top_ = head_;
        wrapped_ = true;
        head_ = 0;
        return head_;
    }
    return std::nullopt;
}

bool DatagramRing::Push(std::string_view bytes, const sock::Received& datagram) {
    const std::size_t size = RecordBytes(bytes.size());
    const std::optional<std::size_t> offset = Place(size);
    if (!offset) {
        return false;
    }
    char* record = block_.get() + *offset;
    // The copy's length is what is kept, whatever the original's says.
    new (record) sock::Received(datagram);
    // std::launder is needed to reach the object placed in the raw bytes.
    std::launder(reinterpret_cast<sock::Received*>(record))->length = bytes.size();
    std::memcpy(record + sizeof(sock::Received), bytes.data(), bytes.size());
    head_ = *offset + size;
    ++count_;
    return true;
}

const sock::Received& DatagramRing::DatagramAt(std::size_t offset) const {
    return *std::launder(reinterpret_cast<const sock::Received*>(block_.get() + offset));
}

DatagramRing::Entry DatagramRing::Front() const {
    const sock::Received& datagram = DatagramAt(tail_);
    return {std::string_view(block_.get() + tail_ + sizeof(sock::Received), datagram.length),
            datagram};
}

void DatagramRing::Pop() {
    const sock::Received& datagram = DatagramAt(tail_);
    tail_ += RecordBytes(datagram.length);
    // The header was built with placement new, so it is destroyed explicitly.
    datagram.~Received();
    --count_;
    // Reaching the end of the upper run sends tail_ back to the wrapped records at the bottom.
    if (wrapped_ && tail_ == top_) {
        tail_ = 0;
        wrapped_ = false;
    }
}

}  // namespace net

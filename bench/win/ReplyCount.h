#pragma once

#include <chrono>
#include <cstdio>
#include <string_view>

#include "protocol/MessageCatalogue.h"

// What a floor prints when the burst is over: how many discovery replies it took, and the time
// from the first to the last.
class ReplyCount {
public:
    // True when the datagram is a discovery reply, and counted.
    bool Take(std::string_view datagram) {
        if (protocol::RecogniseReply(datagram) != protocol::ReplyKind::DiscoverResponse) {
            return false;
        }
        last_ = std::chrono::steady_clock::now();
        if (count_++ == 0) {
            first_ = last_;
        }
        return true;
    }
    int count() const { return count_; }

    void Print(const char* floor) const {
        std::printf("%s_count %d\n%s_span_ms %.1f\n", floor, count_, floor,
                    std::chrono::duration<double, std::milli>(last_ - first_).count());
    }

private:
    int count_ = 0;
    std::chrono::steady_clock::time_point first_;
    std::chrono::steady_clock::time_point last_;
};

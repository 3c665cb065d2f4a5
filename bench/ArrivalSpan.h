#pragma once

#include <chrono>

namespace bench {

// Times a burst from its first arrival (or a given start) to its last.
class ArrivalSpan {
public:
    void Record() {
        last_ = std::chrono::steady_clock::now();
        if (count_++ == 0) {
            first_ = last_;
        }
    }

    int Count() const { return count_; }

    double MicrosPerArrival() const {
        if (count_ < 2) {
            return 0;
        }
        return std::chrono::duration<double, std::micro>(last_ - first_).count() / (count_ - 1);
    }

    // From `start` (a moment before the first arrival) to the last arrival, per arrival.
    double MicrosPerArrivalSince(std::chrono::steady_clock::time_point start) const {
        if (count_ == 0) {
            return 0;
        }
        return std::chrono::duration<double, std::micro>(last_ - start).count() / count_;
    }

private:
    int count_ = 0;
    std::chrono::steady_clock::time_point first_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace bench

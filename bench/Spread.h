#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// Prints "KEY_min", "KEY_median" and "KEY_max" lines over repeated measurements.
inline void PrintSpread(const char* key, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%s_min %.3f\n%s_median %.3f\n%s_max %.3f\n", key, values.front(), key,
                values[values.size() / 2], key, values.back());
}

}  // namespace bench

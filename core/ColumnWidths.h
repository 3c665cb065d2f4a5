#pragma once

#include <algorithm>
#include <array>

#include "core/ApplianceRow.h"

// The table's column widths in pixels at 96 dots per inch, which every front-end scales to its
// screen: the width each column starts at, and the limits a user's drag keeps to. The ServerRef
// column takes what the others leave, never less than its starting width.
namespace core {

inline constexpr std::array<int, kColumnCount> kColumnWidths = {110, 70, 100, 100, 100, 80, 0, 160};

struct ColumnLimit {
    int column;
    int minimum;
    int maximum;
};
// The MAC column opens to its maximum once a row carries a warning mark beside its MAC.
inline constexpr ColumnLimit kMacWidthLimit{Mac, 100, 150};
// Secure Config is held out of sight.
inline constexpr ColumnLimit kSecureConfigWidthLimit{SecureConfig, 0, 1};
inline constexpr std::array<ColumnLimit, 2> kColumnLimits = {kMacWidthLimit,
                                                             kSecureConfigWidthLimit};
inline constexpr int kFillColumn = ServerRef;

// `width` kept within the column's limits, if it has any; `scale` maps 96-dpi pixels to the
// screen's.
template <typename Scale>
int LimitedColumnWidth(int column, int width, Scale scale) {
    for (const ColumnLimit& limit : kColumnLimits) {
        if (limit.column == column) {
            return std::clamp(width, scale(limit.minimum), scale(limit.maximum));
        }
    }
    return width;
}

}  // namespace core

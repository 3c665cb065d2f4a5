#pragma once

#include <memory>
#include <string_view>

#include "core/Collator.h"

namespace cli {

// The order of the user's default locale for texts read as Latin-1, as Windows collates them.
class WindowsCollator : public core::Collator {
public:
    int Compare(std::string_view a, std::string_view b) const override;
    std::unique_ptr<Key> KeyOf(std::string_view text) const override;
};

}  // namespace cli

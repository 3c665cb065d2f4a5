#pragma once

#include <memory>
#include <string_view>

#include "core/Collator.h"

namespace core {

// The order of the user's default locale for texts read as Latin-1, as Windows collates them: the
// console program's and the Windows program's. Built for Windows only.
class WindowsCollator : public Collator {
public:
    int Compare(std::string_view a, std::string_view b) const override;
    std::unique_ptr<Key> KeyOf(std::string_view text) const override;
};

}  // namespace core

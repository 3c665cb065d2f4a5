#pragma once

#include "core/Collator.h"

namespace win {

// The user's locale's order, case-sensitive, through CompareStringEx on the texts as Latin-1.
class UserLocaleCollator : public core::Collator {
public:
    int Compare(std::string_view a, std::string_view b) const override;
    std::unique_ptr<Key> KeyOf(std::string_view text) const override;
};

}  // namespace win

#pragma once

#include <string_view>

#include "core/Collator.h"

// The user's locale's order as Qt's locale-aware comparison gives it (it follows LANG), of the
// texts read as Latin-1.
class LocaleCollator : public core::Collator {
public:
    int Compare(std::string_view a, std::string_view b) const override;
};

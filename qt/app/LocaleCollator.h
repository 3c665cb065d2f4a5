#pragma once

#include <QCollator>
#include <memory>
#include <optional>
#include <string_view>

#include "core/Collator.h"

// The user's locale's order of the texts read as Latin-1: Qt's locale-aware comparison (it
// follows LANG), and the collation keys of a collator of the default locale.
class LocaleCollator : public core::Collator {
public:
    int Compare(std::string_view a, std::string_view b) const override;
    std::unique_ptr<Key> KeyOf(std::string_view text) const override;

private:
    mutable std::optional<QCollator> collator_;  // opened at the first key: it is costly
};

/*
 * Orders Latin-1 captions by the user's locale in two ways. Compare widens both byte strings to
 * UTF-16 on the stack and compares them at once. KeyOf builds a reusable sort key from a collator
 * opened at the first request.
 */
#include "app/LocaleCollator.h"

#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>

#include "platform/Latin1.h"

namespace {

// Latin-1 bytes are the first 256 code points: widened on the stack, as the list compares
// captions in every insertion and lookup.
class Widened {
public:
    explicit Widened(std::string_view bytes) : chars_(static_cast<qsizetype>(bytes.size())) {
        std::transform(bytes.begin(), bytes.end(), chars_.begin(), [](char byte) {
            // Through unsigned char, bytes above 127 map to U+0080 to U+00FF instead of negative
            // values.
            return static_cast<char16_t>(static_cast<unsigned char>(byte));
        });
    }
    QStringView View() const { return {chars_.constData(), chars_.size()}; }

private:
    QVarLengthArray<char16_t, 64> chars_;
};

class SortKey : public core::Collator::Key {
public:
    explicit SortKey(QCollatorSortKey key) : key_(std::move(key)) {}
    int Compare(const Key& other) const override {
        // The cast holds only for keys that KeyOf made.
        return key_.compare(static_cast<const SortKey&>(other).key_);
    }

private:
    QCollatorSortKey key_;
};

}  // namespace

int LocaleCollator::Compare(std::string_view a, std::string_view b) const {
    return QString::localeAwareCompare(Widened(a).View(), Widened(b).View());
}

std::unique_ptr<core::Collator::Key> LocaleCollator::KeyOf(std::string_view text) const {
    // The collator takes the default locale as it is at the first key and keeps it.
    if (!collator_) {
        collator_.emplace(QLocale());
    }
    return std::make_unique<SortKey>(collator_->sortKey(platform::FromBytes(text)));
}

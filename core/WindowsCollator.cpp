/*
 * Implements Collator with the Win32 locale functions for the user's default locale. Compare
 * widens both Latin-1 texts and calls CompareStringW each time, while KeyOf computes an
 * LCMapStringW sort key once so that later comparisons are byte-string compares. Both throw
 * std::runtime_error carrying GetLastError when Windows fails.
 */
#include "core/WindowsCollator.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/Latin1Wide.h"

namespace core {

namespace {

// Compare casts `other` to SortKey, so it may only meet keys made by this collator's KeyOf.
class SortKey : public Collator::Key {
public:
    explicit SortKey(std::string bytes) : bytes_(std::move(bytes)) {}
    // Sort keys compare as unsigned bytes, as std::string's traits compare chars.
    int Compare(const Key& other) const override {
        return bytes_.compare(static_cast<const SortKey&>(other).bytes_);
    }

private:
    std::string bytes_;
};

}  // namespace

int WindowsCollator::Compare(std::string_view a, std::string_view b) const {
    const std::wstring wideA = base::WideFromLatin1(a);
    const std::wstring wideB = base::WideFromLatin1(b);
    const int result =
        CompareStringW(LOCALE_USER_DEFAULT, 0, wideA.data(), static_cast<int>(wideA.size()),
                       wideB.data(), static_cast<int>(wideB.size()));
    if (result == 0) {
        throw std::runtime_error("CompareStringW failed with error " +
                                 std::to_string(GetLastError()));
    }
    // CompareStringW returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN (1, 2, 3), so
    // subtracting CSTR_EQUAL yields -1, 0 or 1.
    return result - CSTR_EQUAL;
}

std::unique_ptr<Collator::Key> WindowsCollator::KeyOf(std::string_view text) const {
    const std::wstring wide = base::WideFromLatin1(text);
    const int length = static_cast<int>(wide.size());
    // LCMAP_SORTKEY writes bytes, counted in bytes, into the wide buffer argument.
    const int size =
        LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, wide.data(), length, nullptr, 0);
    // The first call, with no buffer, returns the key's size in bytes; the second writes the key
    // and must return that same size, else the error is thrown.
    std::string key(static_cast<std::size_t>(size), '\0');
    if (size == 0 || LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, wide.data(), length,
                                  reinterpret_cast<LPWSTR>(key.data()), size) != size) {
        throw std::runtime_error("LCMapStringW failed with error " +
                                 std::to_string(GetLastError()));
    }
    return std::make_unique<SortKey>(std::move(key));
}

}  // namespace core

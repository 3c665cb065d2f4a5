#include "win/Win32Collator.h"

#include <windows.h>

#include <string>

#include "win/Latin1.h"

namespace win {

namespace {

int CompareWide(const std::wstring& a, const std::wstring& b) {
    const int result =
        CompareStringEx(LOCALE_NAME_USER_DEFAULT, 0, a.c_str(), static_cast<int>(a.size()),
                        b.c_str(), static_cast<int>(b.size()), nullptr, nullptr, 0);
    // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3 (0 on failure: equal).
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

// The converted text: the conversion is the cost the key saves.
class WideKey : public core::Collator::Key {
public:
    explicit WideKey(std::wstring text) : text_(std::move(text)) {}
    int Compare(const Key& other) const override {
        return CompareWide(text_, static_cast<const WideKey&>(other).text_);
    }

private:
    std::wstring text_;
};

}  // namespace

int UserLocaleCollator::Compare(std::string_view a, std::string_view b) const {
    return CompareWide(WideFromLatin1(a), WideFromLatin1(b));
}

std::unique_ptr<core::Collator::Key> UserLocaleCollator::KeyOf(std::string_view text) const {
    return std::make_unique<WideKey>(WideFromLatin1(text));
}

}  // namespace win

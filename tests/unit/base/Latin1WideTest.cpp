/*
 * Checks that WideFromLatin1 maps each byte to the character with the same code, and that
 * Latin1FromWide maps it back. The reverse conversion gives no text at all when any character lies
 * above 255.
 */
#include "base/Latin1Wide.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1WideTest, EveryByteGoesThereAndBackUnchanged) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    const std::wstring wide = base::WideFromLatin1(bytes);
    EXPECT_EQ(wide[0xE9], L'\u00e9');
    EXPECT_EQ(base::Latin1FromWide(wide), bytes);
}

TEST(Latin1WideTest, ACharacterWithoutAByteGivesNoText) {
    EXPECT_EQ(base::Latin1FromWide(L"Caf\u00e9"), std::string("Caf\xe9"));
    EXPECT_EQ(base::Latin1FromWide(L"\u0100"), std::nullopt);
    EXPECT_EQ(base::Latin1FromWide(L"ok \u20ac"), std::nullopt);
}

}  // namespace

#include "protocol/PasswordDigest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using protocol::ChallengeDigest;
using protocol::MixChar;
using protocol::TransformPassword;

namespace {

// A second, deliberately plain reading of the algorithm (ints in a vector, the multiplier in its
// 213 form, the digest kept as a 64-bit value), so the two share no code and no shortcut.
int ReferenceMix(int a, int b) {
    const int t = (b ^ (a * 2)) & 255;
    const int c = ((t * 213) & 63) + (a & 192);
    return (c < 33 || c > 126) ? c % 89 + 33 : c;
}

struct ReferenceResult {
    std::string transformed;
    int coincidingSteps = 0;  // steps in which i and j were the same position
};

ReferenceResult ReferenceTransform(const std::string& password) {
    const char* hex = "0123456789ABCDEF";
    std::vector<int> s = {'=', '!', '~', '#'};
    for (char c : password) {
        const int byte = static_cast<unsigned char>(c);
        s.push_back(hex[byte / 16]);
        s.push_back(hex[byte % 16]);
    }
    for (char c : std::string("kqzv")) {
        s.push_back(c);
    }
    std::size_t p = 0;
    while (s.size() < 80) {
        const int g = (static_cast<int>(s.size()) + s[p]) % 89 + 33;
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(p), g);
        p = p + 2 >= s.size() ? 0 : p + 2;
    }
    ReferenceResult result;
    const int length = static_cast<int>(s.size());
    for (int k = 1; k <= 234; ++k) {
        const int i = k % length;
        const int j = (s[static_cast<std::size_t>(i)] + i + 1 + k) % length;
        const int x = s[static_cast<std::size_t>(i)];
        const int y = s[static_cast<std::size_t>(j)];
        s[static_cast<std::size_t>(i)] = ReferenceMix(y, x);
        s[static_cast<std::size_t>(j)] = ReferenceMix(x, y);
        result.coincidingSteps += i == j ? 1 : 0;
    }
    result.transformed = "+";
    for (int c : s) {
        result.transformed += static_cast<char>(c);
    }
    return result;
}

std::uint64_t ReferenceDigestValue(const std::string& challenge, const std::string& transformed) {
    std::uint64_t r = 0xAAA55AAA;
    for (char v : challenge + "#!~&*)(+=!#~@&)*+=!" + transformed) {
        r ^= static_cast<unsigned char>(v);
        for (int step = 0; step < 3; ++step) {
            r = (r % 2 == 1) ? (r / 2) ^ 0x90AF674B : r / 2;
        }
    }
    return r;
}

std::string Bytes(int first, int last) {
    std::string text;
    for (int c = first; c <= last; ++c) {
        text += static_cast<char>(c);
    }
    return text;
}

bool Printable(const std::string& text) {
    for (char c : text) {
        if (c < 33 || c > 126) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(MixCharTest, WorkedExamples) {
    EXPECT_EQ(MixChar(0x41, 0x42), 0x40);  // within range
    EXPECT_EQ(MixChar(0x20, 0x20), 0x41);  // 32 is below the range
    EXPECT_EQ(MixChar(0xFF, 0x00), 0x45);  // 214 is above the range
}

TEST(MixCharTest, EveryPairMatchesTheReferenceAndIsPrintable) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const int mixed = MixChar(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
            ASSERT_EQ(mixed, ReferenceMix(a, b)) << "a=" << a << " b=" << b;
            ASSERT_GE(mixed, 33);
            ASSERT_LE(mixed, 126);
        }
    }
}

TEST(TransformPasswordTest, LengthFollowsThePasswordLength) {
    const struct {
        std::size_t bytes;
        std::size_t length;
    } cases[] = {
        {0, 81},   // the two salts alone, grown to 80
        {35, 81},  // 78 before growth: gains exactly two
        {36, 81},  // exactly 80: no growth
        {37, 83},  // beyond 80: 9 + 2n
        {100, 209},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string transformed = TransformPassword(std::string(c.bytes, 'a'));
        EXPECT_EQ(transformed.size(), c.length);
        EXPECT_EQ(transformed.front(), '+');
        EXPECT_TRUE(Printable(transformed));
    }
}

// Obtained from a separate transliteration of the steps in Python (lists of ints, insert and
// slice-free loops), written before this implementation was run. Both passwords have mixing
// steps in which i equals j (the empty one at k = 133 and 225).
TEST(TransformPasswordTest, KnownAnswers) {
    EXPECT_EQ(TransformPassword(""),
              "+J|6\\'wDzm|9`XAcSo6v\\a6TBV.2?QWdGc}XT%l6H\"Oe*VC)xr}|_Upc8Fx)8rS!lYJZJ{3Vd}C;3*"
              "Yn1");
    EXPECT_EQ(TransformPassword("secret"),
              "+'_Rkw3TGMiY}@A~/8(:KsP&vaqD?3JJKj859G\\!Zq6bI3+GAVEZVbnN;}42%)0!rY>\"W)1fkm6:."
              "QXXR");
}

TEST(TransformPasswordTest, MatchesTheReferenceForAllByteValuesAndLengths) {
    std::mt19937 generator(20240611);  // fixed, so a failure repeats
    std::uniform_int_distribution<int> byte(0, 255);
    int coincidingSteps = 0;
    for (std::size_t length = 0; length <= 160; ++length) {
        std::string password;
        for (std::size_t i = 0; i < length; ++i) {
            password += static_cast<char>(byte(generator));
        }
        const ReferenceResult expected = ReferenceTransform(password);
        ASSERT_EQ(TransformPassword(password), expected.transformed) << "length " << length;
        coincidingSteps += expected.coincidingSteps;
    }
    EXPECT_GT(coincidingSteps, 0) << "the i == j step was never exercised";
}

TEST(TransformPasswordTest, HighBytesAreHexEncodedAndTheResultIsPrintable) {
    const std::string high = Bytes(0x80, 0xFF);
    const std::string transformed = TransformPassword(high);
    EXPECT_EQ(transformed.size(), 9 + 2 * high.size());
    EXPECT_TRUE(Printable(transformed));
}

TEST(ChallengeDigestTest, IsEightHexDigitsLeastSignificantByteFirst) {
    for (const std::string& challenge : {std::string(), std::string("A9F3"), Bytes(0, 255)}) {
        const std::string transformed = TransformPassword("secret");
        std::uint64_t r = ReferenceDigestValue(challenge, transformed);
        std::string expected;
        for (int byte = 0; byte < 4; ++byte, r /= 256) {
            expected += "0123456789ABCDEF"[r / 16 % 16];
            expected += "0123456789ABCDEF"[r % 16];
        }
        EXPECT_EQ(ChallengeDigest(challenge, transformed), expected);
    }
}

// Obtained from the same Python transliteration; each row notes what it pins.
TEST(ChallengeDigestTest, KnownAnswers) {
    const struct {
        std::string challenge;
        std::string password;
        const char* digest;
    } cases[] = {
        {"", "secret", "3B8CB0B6"},  // empty challenge: m starts with the separator salt
        {"A9F3", "secret", "50E8A7A9"},
        {"A9F3", "x", "F487B934"},
        {"7c1e0d22", "Adm1n!pass", "5E8A33D7"},
        {"A9F3", Bytes(0x80, 0xFF), "4C08D3BC"},  // high password bytes; a 0x08 byte
        {std::string("\xFF\0challenge", 11), "p\xE4ss", "63080DF2"},  // zero and high bytes
        {"A9F3", std::string(37, 'a'), "AA8B0DC9"},                   // no growth
        {"Z", std::string(150, 'a'), "6517EB57"},  // longer than 234: i stops at 234
        {"c233", "secret", "00BF31F4"},            // r = 0xF431BF00: leading zeros kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digest);
        EXPECT_EQ(ChallengeDigest(c.challenge, TransformPassword(c.password)), c.digest);
    }
}

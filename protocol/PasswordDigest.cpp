/*
 * Derives a password token and a challenge digest from fixed salts and arithmetic.
 * TransformPassword hex-encodes the password between two salts, lengthens it to kGrownLength
 * characters with Grow, scrambles it with Mix and prefixes a '+'. ChallengeDigest folds the
 * challenge, the separator salt and that token through a shift-and-xor register, then prints the
 * register's four bytes in hex. Every character Grow or MixChar produces is printable ASCII from
 * 33 to 126.
 */
#include "protocol/PasswordDigest.h"

#include <cstddef>
#include <cstdint>

#include "base/AsciiText.h"

namespace protocol {

namespace {

constexpr std::string_view kPrefixSalt = "=!~#";
constexpr std::string_view kSuffixSalt = "kqzv";
constexpr std::string_view kSeparatorSalt = "#!~&*)(+=!#~@&)*+=!";

constexpr std::size_t kGrownLength = 80;
constexpr unsigned kCharModulus = 89;
constexpr unsigned kCharOffset = 33;
constexpr std::size_t kGrowthStep = 2;
constexpr std::size_t kMixingSteps = 234;

constexpr std::uint32_t kDigestStart = 0xAAA55AAA;
constexpr std::uint32_t kDigestPolynomial = 0x90AF674B;
constexpr int kDigestBitSteps = 3;

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

void Grow(std::string& s) {
    std::size_t p = 0;
    while (s.size() < kGrownLength) {
        // Each new character depends on the current length and on s[p]. For example, at length 40
        // with s[p] = '0' (48): (40 + 48) % 89 = 88, and 88 + 33 = 121, which is 'y'. Passwords of
        // 36 or more bytes already reach 80 characters and are not grown.
        const unsigned g = (static_cast<unsigned>(s.size()) + Byte(s[p])) % kCharModulus;
        s.insert(p, 1, static_cast<char>(g + kCharOffset));
        // Inserting at p shifts the old s[p] to p + 1, so stepping by 2 reaches the next original
        // character. p wraps to 0 at the end.
        p += kGrowthStep;
        if (p >= s.size()) {
            p = 0;
        }
    }
}

void Mix(std::string& s) {
    const std::size_t length = s.size();
    for (std::size_t k = 1; k <= kMixingSteps; ++k) {
        // i cycles through the positions starting at 1. j depends on the current s[i], so each
        // step's pair depends on the swaps before it.
        const std::size_t i = k % length;
        const std::size_t j = (Byte(s[i]) + i + 1 + k) % length;
        // Both old values are read before either write, so each new character comes from the
        // pair's values before this step. When i equals j, both writes give the same character.
        const unsigned char x = Byte(s[i]);
        const unsigned char y = Byte(s[j]);
        s[i] = static_cast<char>(MixChar(y, x));
        s[j] = static_cast<char>(MixChar(x, y));
    }
}

}  // namespace

unsigned char MixChar(unsigned char a, unsigned char b) {
    const unsigned t = (b ^ (2u * a)) & 0xFFu;
    // The low six bits scramble b with a doubled a, and the top two bits come from a. For example,
    // with a = 0x41 and b = 0x30: t = 0x30 ^ 0x82 = 178, then 178 * 21 % 64 = 26, and 26 | 64 =
    // 90, which is in range, giving 'Z'.
    const unsigned c = ((t * 21u) % 64u) | (a & 0xC0u);
    if (c >= 33 && c <= 126) {
        return static_cast<unsigned char>(c);
    }
    // Values outside 33 to 126 are folded into 33 to 121.
    return static_cast<unsigned char>(c % kCharModulus + kCharOffset);
}

std::string TransformPassword(std::string_view password) {
    std::string s(kPrefixSalt);
    // The reservation covers the longer of the grown string and the full hex form, plus the '+',
    // so no later step reallocates.
    s.reserve(kGrownLength + 2 * password.size() + kSuffixSalt.size() + 1);
    for (char c : password) {
        base::AppendHexByte(s, Byte(c));
    }
    s += kSuffixSalt;
    Grow(s);
    Mix(s);
    // In place, within the reserved capacity, so no unwiped copy of the secret is left behind.
    s.insert(s.begin(), '+');
    return s;
}

std::string ChallengeDigest(std::string_view challenge, std::string_view transformed) {
    std::uint32_t r = kDigestStart;
    for (std::string_view part : {challenge, kSeparatorSalt, transformed}) {
        for (char v : part) {
            r ^= Byte(v);
            for (int step = 0; step < kDigestBitSteps; ++step) {
                // Each input byte is xored in and then shifted three times, feeding back the
                // polynomial whenever the bit shifted out is 1.
                r = (r & 1u) != 0 ? (r >> 1) ^ kDigestPolynomial : r >> 1;
            }
        }
    }
    std::string digest;
    // The low byte is printed first, so r = 0x12345678 reads "78563412".
    for (int shift = 0; shift < 32; shift += 8) {
        base::AppendHexByte(digest, static_cast<unsigned char>(r >> shift));
    }
    return digest;
}

}  // namespace protocol

/*
 * Builds a password at run time, keeps it only XOR-masked, and derives from it masked Latin-1,
 * UTF-8, UTF-16LE and upper-case hex forms. Each form is built from masked_, so the constructor
 * fills masked_ before any addForm call. foundIn checks a buffer against each form in that order
 * and names the first one found. longestForm reports the largest form, which is 58 bytes for the
 * 29-byte password.
 */
#include "tests/hostile/Sentinel.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

constexpr unsigned char kMask = 0x5A;

std::vector<unsigned char> Latin1(unsigned char c) {
    return {c};
}

std::vector<unsigned char> Utf8(unsigned char c) {
    if (c < 0x80) {
        return {c};
    }
    // Two-byte UTF-8 for 0x80 to 0xFF: for example, 0xA0 gives 0xC2 0xA0.
    return {static_cast<unsigned char>(0xC0 | (c >> 6)),
            static_cast<unsigned char>(0x80 | (c & 0x3F))};
}

std::vector<unsigned char> Utf16Le(unsigned char c) {
    return {c, 0};
}

std::vector<unsigned char> Hex(unsigned char c) {
    constexpr const char* kDigits = "0123456789ABCDEF";
    return {static_cast<unsigned char>(kDigits[c >> 4]),
            static_cast<unsigned char>(kDigits[c & 0xF])};
}

}  // namespace

Sentinel::Sentinel() {
    const auto append = [this](std::string_view part) {
        for (const char c : part) {
            masked_.push_back(static_cast<unsigned char>(static_cast<unsigned char>(c) ^ kMask));
        }
    };
    // The parts add up to 8 + 4 + 1 + 16 = 29 bytes. The one byte above 0x7F makes the UTF-8 form
    // 30 bytes rather than 29.
    append("S3ntinel");
    append("-PW-");
    append("\xE9");
    // Long enough to live outside any short-string buffer, and new in every run.
    std::random_device random;
    for (int i = 0; i < 16; ++i) {
        const char digit = "0123456789abcdef"[random() % 16];
        append({&digit, 1});
    }
    addForm("Latin-1", Latin1);
    addForm("UTF-8", Utf8);
    addForm("UTF-16LE", Utf16Le);
    addForm("hexadecimal", Hex);
}

char Sentinel::at(std::size_t index) const {
    return static_cast<char>(masked_.at(index) ^ kMask);
}

std::string Sentinel::plainCopy() const {
    std::string plain(size(), '\0');
    for (std::size_t i = 0; i < size(); ++i) {
        plain[i] = at(i);
    }
    return plain;
}

void Sentinel::addForm(const char* encoding, std::vector<unsigned char> (*encode)(unsigned char)) {
    Form form{encoding, {}};
    for (const unsigned char m : masked_) {
        // Each byte is unmasked only to be encoded, and every encoded byte is masked again before
        // it is stored.
        for (const unsigned char e : encode(static_cast<unsigned char>(m ^ kMask))) {
            form.masked.push_back(static_cast<unsigned char>(e ^ kMask));
        }
    }
    forms_.push_back(std::move(form));
}

std::optional<std::string> Sentinel::foundIn(std::string_view bytes) const {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (const Form& form : forms_) {
        const std::size_t length = form.masked.size();
        const auto first = static_cast<unsigned char>(form.masked[0] ^ kMask);
        for (std::size_t at = 0; at + length <= bytes.size(); ++at) {
            // Searches only start positions where a whole form still fits: with 100 bytes and a
            // 29-byte form, that is 72 positions from at = 0.
            const void* hit = std::memchr(data + at, first, bytes.size() - length + 1 - at);
            if (hit == nullptr) {
                break;
            }
            at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data);
            std::size_t matched = 1;
            // Masks the buffer byte instead of unmasking the form, so the rest of the password
            // never appears in plain form.
            while (matched < length && (data[at + matched] ^ kMask) == form.masked[matched]) {
                ++matched;
            }
            if (matched == length) {
                return form.encoding;
            }
        }
    }
    return std::nullopt;
}

std::size_t Sentinel::longestForm() const {
    std::size_t longest = 0;
    for (const Form& form : forms_) {
        longest = std::max(longest, form.masked.size());
    }
    return longest;
}

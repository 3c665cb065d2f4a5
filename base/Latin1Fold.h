#pragma once

// Unicode's simple case folding of the Latin-1 characters: what the table's filter compares, so
// that every front-end matches "É" with "é" alike. Every character folds to one of Latin-1 but
// the micro sign, which folds to the Greek small mu.
namespace base {

constexpr char16_t FoldLatin1(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
        return static_cast<char16_t>(byte + 0x20);
    }
    if (byte == 0xB5) {
        return u'\u03BC';
    }
    return byte;
}

}  // namespace base

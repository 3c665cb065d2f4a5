#include "tools/icon-render/IcoFile.h"

#include <QBuffer>
#include <cstdint>

namespace {

constexpr int kPngFrom = 256;  // the entry's width byte holds 0 for 256
constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

// `width` is 1, 2 or 4 bytes.
void AppendLittleEndian(QByteArray& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

QByteArray Png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// BITMAPINFOHEADER with the doubled height of icons, the colour rows bottom-up as BGRA, then the
// AND mask: one bit a pixel, set where the pixel is fully transparent, rows padded to 32 bits.
QByteArray Bitmap(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    const auto side = static_cast<std::uint32_t>(size);
    const std::uint32_t maskStride = (side + 31) / 32 * 4;
    QByteArray bytes;
    AppendLittleEndian(bytes, kBitmapHeaderSize, 4);
    AppendLittleEndian(bytes, side, 4);
    AppendLittleEndian(bytes, 2 * side, 4);
    AppendLittleEndian(bytes, 1, 2);   // planes
    AppendLittleEndian(bytes, 32, 2);  // bits a pixel
    AppendLittleEndian(bytes, 0, 4);   // BI_RGB
    AppendLittleEndian(bytes, side * side * 4 + maskStride * side, 4);
    bytes.append(16, '\0');  // resolution and palette: none
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            AppendLittleEndian(bytes, argb.pixel(x, y), 4);
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(static_cast<qsizetype>(maskStride), '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(argb.pixel(x, y)) == 0) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        bytes += row;
    }
    return bytes;
}

}  // namespace

QByteArray IcoFile(const std::vector<QImage>& images) {
    QByteArray directory;
    AppendLittleEndian(directory, 0, 2);  // reserved
    AppendLittleEndian(directory, 1, 2);  // an icon, not a cursor
    AppendLittleEndian(directory, static_cast<std::uint32_t>(images.size()), 2);
    QByteArray payloads;
    std::uint32_t offset = kDirectorySize + kEntrySize * static_cast<std::uint32_t>(images.size());
    for (const QImage& image : images) {
        const bool png = image.width() >= kPngFrom;
        const QByteArray payload = png ? Png(image) : Bitmap(image);
        const auto side = png ? 0 : static_cast<std::uint32_t>(image.width());
        AppendLittleEndian(directory, side, 1);
        AppendLittleEndian(directory, side, 1);
        AppendLittleEndian(directory, 0, 2);   // no palette, reserved
        AppendLittleEndian(directory, 1, 2);   // planes
        AppendLittleEndian(directory, 32, 2);  // bits a pixel
        AppendLittleEndian(directory, static_cast<std::uint32_t>(payload.size()), 4);
        AppendLittleEndian(directory, offset, 4);
        offset += static_cast<std::uint32_t>(payload.size());
        payloads += payload;
    }
    return directory + payloads;
}

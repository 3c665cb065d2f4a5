// Writes the toolbar's six images, in the order of their indices, as one strip per size:
// FOLDER/toolbar-16.bmp, -24 and -32, 32-bit with premultiplied alpha, as Windows image lists
// take them.
//
//     toolbar-render FOLDER
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

#include "app/ToolbarImages.h"

namespace {

constexpr int kImages = 6;
constexpr int kSizes[] = {16, 24, 32};

QImage Strip(int size) {
    QImage strip(size * kImages, size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int index = 0; index < kImages; ++index) {
        const QIcon image = toolbar_images::Image(static_cast<toolbar_images::Index>(index));
        painter.drawPixmap(index * size, 0, image.pixmap(size, size).scaled(size, size));
    }
    return strip;
}

template <typename T>
void Put(QByteArray& bytes, T value) {
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// A bottom-up 32-bit BMP: file header, BITMAPINFOHEADER, then rows of blue, green, red, alpha.
QByteArray Bmp(const QImage& image) {
    constexpr quint32 kHeaders = 14 + 40;
    const quint32 pixels = static_cast<quint32>(image.width() * image.height() * 4);
    QByteArray bytes;
    bytes.append("BM");
    Put<quint32>(bytes, kHeaders + pixels);
    Put<quint32>(bytes, 0);
    Put<quint32>(bytes, kHeaders);
    Put<quint32>(bytes, 40);
    Put<qint32>(bytes, image.width());
    Put<qint32>(bytes, image.height());
    Put<quint16>(bytes, 1);   // planes
    Put<quint16>(bytes, 32);  // bits per pixel
    Put<quint32>(bytes, 0);   // BI_RGB
    Put<quint32>(bytes, pixels);
    Put<qint32>(bytes, 3780);  // 96 dpi in pixels per metre
    Put<qint32>(bytes, 3780);
    Put<quint32>(bytes, 0);
    Put<quint32>(bytes, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (int channel : {qBlue(row[x]), qGreen(row[x]), qRed(row[x]), qAlpha(row[x])}) {
                bytes.append(static_cast<char>(channel));
            }
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: toolbar-render FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const int size : kSizes) {
        QFile file(folder.filePath(QStringLiteral("toolbar-%1.bmp").arg(size)));
        const QByteArray bmp = Bmp(Strip(size));
        if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size() || !file.flush()) {
            std::fprintf(stderr, "toolbar-render: could not write %s\n",
                         qPrintable(file.fileName()));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

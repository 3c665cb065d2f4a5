// The application icon: the raster at each installed size, the SVG written from a drawing, and the
// Windows icon file.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <map>

#include "app/AppIcon.h"
#include "tools/icon-render/SvgDocument.h"

namespace {

// Each size must leave the corner pixel fully transparent and have more than a fifth of its pixels
// fully opaque; at 16 pixels that means more than 16*16/5 = 51 of the 256 pixels.
TEST(AppIconTest, RendersEachInstalledSizeOnATransparentSquare) {
    for (const int pixels : {16, 32, 48, 64, 128, 256}) {
        const QImage image = app_icon::Render(pixels);
        ASSERT_EQ(image.size(), QSize(pixels, pixels));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << pixels;
        int opaque = 0;
        for (int y = 0; y < pixels; ++y) {
            for (int x = 0; x < pixels; ++x) {
                opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        // The drawing fills a good part of the square at every size.
        EXPECT_GT(opaque, pixels * pixels / 5) << pixels;
    }
}

TEST(AppIconTest, SmallSizesUseThePlainerDrawing) {
    // Size 16 gets a drawing on a 16-unit grid, while 32 already uses the 48-unit grid, and the 16
    // drawing has fewer shapes than the 48 one.
    EXPECT_EQ(app_icon::DrawingFor(16).grid, 16);
    EXPECT_EQ(app_icon::DrawingFor(32).grid, 48);
    EXPECT_LT(app_icon::DrawingFor(16).shapes.size(), app_icon::DrawingFor(48).shapes.size());
}

TEST(SvgDocumentTest, WritesEachShapeAsAPath) {
    QPainterPath square;
    square.addRect(0, 0, 4, 2.5);
    QPainterPath line(QPointF(1, 1));
    line.lineTo(3, 1);
    QPainterPath circle;
    circle.addEllipse(QPointF(8, 8), 2, 2);
    // Each shape is a path, a fill, a stroke colour and a stroke width; the fill alpha 0x80 should
    // come out as fill-opacity 128/255 = 0.501961.
    const app_icon::Drawing drawing{16,
                                    {{square, QColor(0x11, 0x22, 0x33, 0x80), {}, 0},
                                     {line, Qt::transparent, QColor(0x44, 0x55, 0x66), 1.5},
                                     {circle, QColor(0xff, 0, 0), QColor(0, 0, 0xff), 2}}};
    const QString svg = QString::fromUtf8(SvgDocument(drawing));

    EXPECT_TRUE(svg.contains(R"(viewBox="0 0 16 16")"));
    // The rectangle is written point by point and closed with Z; a transparent fill on the line is
    // expected as fill="none".
    EXPECT_TRUE(svg.contains(
        R"(<path d="M0 0L4 0L4 2.5L0 2.5L0 0Z" fill="#112233" fill-opacity="0.501961"/>)"))
        << svg.toStdString();
    EXPECT_TRUE(
        svg.contains(R"(<path d="M1 1L3 1" fill="none" stroke="#445566" stroke-width="1.5")"))
        << svg.toStdString();
    // An ellipse is four cubic curves, closed; filled and stroked.
    const QString circlePath = svg.section("<path", 3, 3);
    // Splitting on "<path", section 3 is the text after the third element's tag, so it holds only
    // the circle's path.
    EXPECT_EQ(circlePath.count('C'), 4) << circlePath.toStdString();
    EXPECT_TRUE(circlePath.contains(R"(Z" fill="#ff0000" stroke="#0000ff" stroke-width="2")"))
        << circlePath.toStdString();
}

// Every image the Qt reader finds must be square; images are keyed by width, so a repeated width
// keeps only the last one read.
TEST(WindowsIconFileTest, HoldsTheDrawingAtEachWindowsSize) {
    QFile file(WINDOWS_ICON_FILE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << WINDOWS_ICON_FILE;
    const QByteArray bytes = file.readAll();
    file.seek(0);
    QImageReader reader(&file, "ico");
    std::map<int, QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << i << ' ' << reader.errorString().toStdString();
        ASSERT_EQ(image.width(), image.height());
        images[image.width()] = image.convertToFormat(QImage::Format_ARGB32);
    }
    // These sizes must be present; further sizes are allowed but still checked against Render
    // below.
    for (const int size : {16, 24, 32, 48, 256}) {
        EXPECT_TRUE(images.contains(size)) << size;
    }
    // Each entry is the window's own rendering at its size, pixel for pixel.
    for (const auto& [size, image] : images) {
        // Both sides are converted to ARGB32 so the comparison is of pixels, not of storage
        // formats.
        EXPECT_EQ(image, app_icon::Render(size).convertToFormat(QImage::Format_ARGB32)) << size;
    }
    // The largest entry is stored as PNG, the small ones as bitmaps (a 40-byte header).
    const auto payload = [&](int entry) {
        // An ICO file is a 6-byte header and then 16-byte directory entries, each holding its data
        // offset at byte 12; entry 1's offset is read at 6 + 16 + 12 = 34.
        const qint32 offset = qFromLittleEndian<qint32>(bytes.constData() + 6 + 16 * entry + 12);
        return bytes.mid(offset, 8);
    };
    // The entry count is the header's third 16-bit field, at byte 4.
    const int count = qFromLittleEndian<quint16>(bytes.constData() + 4);
    for (int entry = 0; entry < count; ++entry) {
        // An entry's first byte is its width, and 0 there stands for 256, the one size stored as
        // PNG.
        const bool large = static_cast<quint8>(bytes[6 + 16 * entry]) == 0;
        EXPECT_EQ(payload(entry).startsWith("\x89PNG"), large) << entry;
        // 0x28 is 40, the size of a BITMAPINFOHEADER; the length argument keeps the three zero
        // bytes.
        EXPECT_EQ(payload(entry).startsWith(QByteArray("\x28\0\0\0", 4)), !large) << entry;
    }
}

}  // namespace

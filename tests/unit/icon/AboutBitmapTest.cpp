// The About box's picture as the Windows build embeds it: the Linux About box's drawing, 8 bits per
// pixel with a palette.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include "dialogs/AboutPicture.h"

namespace {

TEST(AboutBitmapTest, HoldsTheAboutPictureWithItsPalette) {
    QFile file(ABOUT_PICTURE_BMP);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ABOUT_PICTURE_BMP;
    const QByteArray bytes = file.readAll();
    // BITMAPINFOHEADER after the 14-byte file header: width, height, planes, bits, compression,
    // then the palette's colour count.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 18), 500);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 22), 200);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 8);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 30), 0u) << "BI_RGB";

    file.seek(0);
    QImageReader reader(&file, "bmp");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    const QImage drawn = dialogs::MakeAboutPicture();
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorTable(), drawn.colorTable());
    EXPECT_EQ(image, drawn);
}

}  // namespace

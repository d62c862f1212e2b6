/*
 * Fills a temporary folder with skin files, and builds and checks the small pictures that skin
 * tests use. The writers resolve a name inside that folder and create its parent folders before
 * they write. Their ASSERT checks return from the helper alone, so after a failure the calling
 * test is marked failed but runs on.
 */
#include "SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>

namespace quibbler::test {

SkinFiles::SkinFiles()
{
    EXPECT_TRUE(dir_.isValid());
}

void SkinFiles::write(const QString& name, const QByteArray& bytes) const
{
    const QString file = path(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    // A short write counts as a failure too, not only an error.
    ASSERT_EQ(out.write(bytes), bytes.size());
}

void SkinFiles::writePicture(const QString& name, const QImage& picture, const char* format) const
{
    const QString file = path(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(picture.save(file, format)) << file.toStdString();
}

void SkinFiles::makeFolder(const QString& name) const
{
    ASSERT_TRUE(QDir().mkpath(path(name)));
}

QByteArray bmpHeader(int width, int height)
{
    QByteArray header;
    // Appends the lowest byte first, as BMP requires: put(54, 4) gives 36 00 00 00 in hex.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    header.append("BM");
    put(54, 4);  // file size: the header alone
    put(0, 4);
    put(54, 4);  // offset of the pixels
    put(40, 4);  // BITMAPINFOHEADER
    // The cast keeps the bits, so a negative size such as -1 is written as FF FF FF FF.
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);   // planes
    put(24, 2);  // bits per pixel
    put(0, 4);   // no compression
    put(0, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    return header;
}

QImage solid(int width, int height, QColor colour, QImage::Format format)
{
    QImage picture(width, height, format);
    picture.fill(colour);
    return picture;
}

void expectMissingPicture(const QImage& picture, bool transparent)
{
    // Stops here on a wrong size, because the loop below reads pixels up to (9, 9).
    ASSERT_EQ(picture.size(), QSize(10, 10));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    // qRgb() sets full alpha, so the two outlines differ in opacity alone.
    const QRgb outline = transparent ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool edge = x == 0 || y == 0 || x == 9 || y == 9;
            EXPECT_EQ(picture.pixel(x, y), edge ? outline : qRgb(255, 0, 0)) << "at " << x << "," << y;
        }
}

} // namespace quibbler::test

#include "skin/Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace quibbler {

namespace {

enum class Format { Bmp, Png, Jpeg, Ico };

std::optional<Format> formatForExtension(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("bmp"))
        return Format::Bmp;
    if (e == QLatin1String("png"))
        return Format::Png;
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg"))
        return Format::Jpeg;
    if (e == QLatin1String("ico"))
        return Format::Ico;
    return std::nullopt;
}

QByteArray readerFormat(Format format)
{
    switch (format) {
    case Format::Bmp: return "bmp";
    case Format::Png: return "png";
    case Format::Jpeg: return "jpeg";
    case Format::Ico: return "ico";
    }
    return {};
}

bool tooLarge(QSize size)
{
    return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
        || qint64{size.width()} * size.height() * 4 > kMaxPictureBytes;
}

// The size a BMP file's header declares. Qt's reader refuses headers it finds
// absurd without saying why; this lets the user hear that the picture is too large.
QSize declaredBitmapSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(26);
    if (header.size() < 26 || !header.startsWith("BM"))
        return {};
    const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])); };
    const auto u16 = [&](int i) { return byte(i) | byte(i + 1) << 8; };
    const auto u32 = [&](int i) { return u16(i) | u16(i + 2) << 16; };
    const auto side = [](std::int64_t value) { return static_cast<int>(std::min<std::int64_t>(std::abs(value), INT32_MAX)); };
    if (u32(14) == 12)  // the old core header: 16-bit sides
        return {static_cast<int>(u16(18)), static_cast<int>(u16(20))};
    return {side(static_cast<std::int32_t>(u32(18))), side(static_cast<std::int32_t>(u32(22)))};
}

// A bitmap is opaque; in a transparent component the colour of its bottom-left
// pixel is see-through wherever it occurs.
QImage asBitmap(const QImage& image, bool transparent)
{
    QImage picture = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!transparent || picture.isNull())
        return picture;
    const QRgb key = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return picture;
}

QImage withDrawingRule(const QImage& image, Format format, bool transparent)
{
    switch (format) {
    case Format::Bmp: return asBitmap(image, transparent);
    case Format::Jpeg: return asBitmap(image, false);
    case Format::Png:
    case Format::Ico: break;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

PictureLoad failed(bool transparent, QString problem)
{
    return {PictureStatus::Failed, MissingPicture(transparent), std::move(problem)};
}

QString unreadableProblem(const QString& path)
{
    return QStringLiteral("Picture file could not be read: %1").arg(path);
}

QString tooLargeProblem(QSize size, const QString& path)
{
    return QStringLiteral("Picture file is too large (%1 x %2 pixels; at most %3 pixels on a side "
                          "and %4 MiB of pixels): %5")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPictureSide)
        .arg(kMaxPictureBytes >> 20)
        .arg(path);
}

} // namespace

QImage MissingPicture(bool transparent)
{
    // Made once for each rule: a skin may miss every one of its files, load after load.
    static const std::array<QImage, 2> pictures = [] {
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int y = 1; y < 9; ++y)
            for (int x = 1; x < 9; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        return std::array<QImage, 2>{asBitmap(picture, false), asBitmap(picture, true)};
    }();
    return pictures[transparent ? 1 : 0];
}

namespace {

// Everything loading checks before it decodes: the file, its extension and the size
// its header declares. The reader is left on the file; a result when it gives no picture.
std::optional<PictureLoad> refusal(const QString& path, bool transparent, std::optional<QImageReader>& reader,
                                   Format& chosen)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return PictureLoad{PictureStatus::Missing, MissingPicture(transparent), {}};

    const QString extension = file.suffix();
    const auto format = formatForExtension(extension);
    if (!format)
        return failed(transparent, QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    chosen = *format;
    // Only a regular file is read: a pipe or a device could block or never end.
    if (!file.isFile())
        return failed(transparent, unreadableProblem(path));

    reader.emplace(path, readerFormat(*format));
    reader->setAutoDetectImageFormat(false);
    reader->setDecideFormatFromContent(false);
    QSize declared = reader->size();
    if (!declared.isValid() && *format == Format::Bmp)
        declared = declaredBitmapSize(path);
    if (declared.isValid() && tooLarge(declared))
        return failed(transparent, tooLargeProblem(declared, path));
    return std::nullopt;
}

} // namespace

PictureLoad loadPicture(const QString& path, bool transparent)
{
    std::optional<QImageReader> reader;
    Format format = Format::Bmp;
    if (auto refused = refusal(path, transparent, reader, format))
        return std::move(*refused);
    const QImage image = reader->read();
    if (image.isNull())
        return failed(transparent, unreadableProblem(path));
    if (tooLarge(image.size()))
        return failed(transparent, tooLargeProblem(image.size(), path));
    return {PictureStatus::Loaded, withDrawingRule(image, format, transparent), {}};
}

PictureLoad checkPicture(const QString& path, bool transparent)
{
    std::optional<QImageReader> reader;
    Format format = Format::Bmp;
    if (auto refused = refusal(path, transparent, reader, format))
        return std::move(*refused);
    if (!reader->canRead())
        return failed(transparent, unreadableProblem(path));
    return {PictureStatus::Loaded, QImage(), {}};
}

} // namespace quibbler

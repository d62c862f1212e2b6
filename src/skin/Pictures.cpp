#include "skin/Pictures.h"

#include <QFileInfo>
#include <QImageReader>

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

} // namespace

QImage MissingPicture(bool transparent)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    return asBitmap(picture, transparent);
}

PictureLoad loadPicture(const QString& path, bool transparent)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return {PictureStatus::Missing, MissingPicture(transparent), {}};

    const QString extension = file.suffix();
    const auto format = formatForExtension(extension);
    if (!format)
        return failed(transparent, QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    const QString unreadable = QStringLiteral("Picture file could not be read: %1").arg(path);
    // Only a regular file is read: a pipe or a device could block or never end.
    if (!file.isFile())
        return failed(transparent, unreadable);

    QImageReader reader(path, readerFormat(*format));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const auto tooLargeProblem = [&](QSize size) {
        return QStringLiteral("Picture file is too large (%1 x %2 pixels; at most %3 pixels on a side "
                              "and %4 MiB of pixels): %5")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxPictureSide)
            .arg(kMaxPictureBytes >> 20)
            .arg(path);
    };
    if (const QSize declared = reader.size(); declared.isValid() && tooLarge(declared))
        return failed(transparent, tooLargeProblem(declared));

    const QImage image = reader.read();
    if (image.isNull())
        return failed(transparent, unreadable);
    if (tooLarge(image.size()))
        return failed(transparent, tooLargeProblem(image.size()));
    return {PictureStatus::Loaded, withDrawingRule(image, *format, transparent), {}};
}

} // namespace quibbler

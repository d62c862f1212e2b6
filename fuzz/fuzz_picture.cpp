// Picture loading as the skin does it (loadPicture): the first byte picks the file
// name's extension and whether the component is marked transparent, the rest is the
// file. The seeds include pictures that declare absurd sizes.
//
// Checked besides "no crash": a loaded picture is prepared for drawing and within the
// size limits; a refused one comes back as the placeholder with a message.

#include "FuzzTarget.h"

#include "skin/Pictures.h"

#include <QImageReader>

#include <array>

namespace quibbler::fuzz {
namespace {

// Indexed by the low bits of the first byte; "jpeg" and capitals take the same readers.
constexpr std::array<const char*, 8> kExtensions{"bmp", "png", "jpg", "ico", "BMP", "PNG", "jpeg", "Ico"};

class PictureFolder {
public:
    PictureFolder()
    {
        // The JPEG and icon readers are plugins: without them the target would test nothing.
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        for (const char* format : {"bmp", "png", "jpeg", "ico"})
            check(formats.contains(format), "an image reader plugin is missing");
    }

    void load(const std::uint8_t* data, std::size_t size)
    {
        if (size == 0)
            return;
        const QString name = QStringLiteral("picture.") + QLatin1String(kExtensions[data[0] % kExtensions.size()]);
        const bool transparent = (data[0] & 0x80) != 0;
        scratch_.write(name, bytesOf(data + 1, size - 1));

        const PictureLoad load = loadPicture(scratch_.path(name), transparent);
        switch (load.status) {
        case PictureStatus::Loaded:
            check(!load.picture.isNull() && load.picture.format() == QImage::Format_ARGB32_Premultiplied,
                  "a loaded picture that is not prepared for drawing");
            check(load.picture.width() <= kMaxPictureSide && load.picture.height() <= kMaxPictureSide &&
                      qint64{load.picture.width()} * load.picture.height() * 4 <= kMaxPictureBytes,
                  "a loaded picture larger than the limits");
            check(load.problem.isEmpty(), "a message for a loaded picture");
            break;
        case PictureStatus::Failed:
            check(!load.problem.isEmpty(), "a refused picture without a message");
            check(load.picture.size() == QSize(10, 10), "a refused picture without the placeholder");
            break;
        case PictureStatus::Missing:
            fail("the written file was not found");
        }
    }

private:
    ScratchFolder scratch_;
};

PictureFolder& pictureFolder()
{
    static PictureFolder folder;
    return folder;
}

} // namespace
} // namespace quibbler::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quibbler::fuzz::pictureFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quibbler::fuzz::pictureFolder().load(data, size);
    return 0;
}

// The whole skin load: the input is the text of "Config.ini", read by LoadGameSkin for
// the windowed presentation, then for the fullscreen one (a presentation switch, on
// the same panel), and by LoadManualPages. The program folder is a scratch folder holding a few
// tiny pictures in every format under the default folder names, and some files that
// must be refused; the input is free to name them or anything else.
//
// Checked besides "no crash": the window's sides and every box stay within their
// limits, and every picture a component holds is one the loader may give it.

#include "FuzzTarget.h"

#include "panel/Components.h"
#include "panel/Panel.h"
#include "skin/IniFile.h"
#include "skin/ManualPages.h"
#include "skin/Pictures.h"
#include "skin/SkinLoader.h"
#include "skin/SkinValues.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace quibbler::fuzz {
namespace {

constexpr QSize kScreen(1024, 768);

QImage tiny(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    picture.fill(colour);
    picture.setPixelColor(0, height - 1, Qt::black);  // the colour a transparent BMP leaves out
    return picture;
}

// A BMP header with no pixels after it, declaring the given size.
QByteArray bmpHeader(std::uint32_t width, std::uint32_t height)
{
    QByteArray header("BM");
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    for (const auto& [value, bytes] : {std::pair{54U, 4}, {0U, 4}, {54U, 4}, {40U, 4}, {width, 4}, {height, 4},
                                       {1U, 2}, {24U, 2}, {0U, 4}, {0U, 4}, {2835U, 4}, {2835U, 4}, {0U, 4}, {0U, 4}})
        put(value, bytes);
    return header;
}

class SkinFolder {
public:
    SkinFolder()
    {
        const struct {
            const char* name;
            QImage picture;
            const char* format;
        } pictures[] = {
            {"Graphics/Skin/face.bmp", tiny(8, 6, Qt::darkGreen), "BMP"},
            {"Graphics/Skin/segment.png", tiny(5, 3, QColor(0, 0, 255, 128), QImage::Format_ARGB32), "PNG"},
            {"Graphics/Skin/photo.jpg", tiny(4, 4, Qt::yellow), "JPEG"},
            {"Graphics/Skin/photo.JPEG", tiny(3, 2, Qt::cyan), "JPEG"},
            {"Graphics/Skin/icon.ico", tiny(16, 16, Qt::magenta, QImage::Format_ARGB32), "ICO"},
            {"Graphics/Backdrops/backdrop.png", tiny(12, 9, Qt::gray), "PNG"},
            {"Graphics/Backdrops/logo.bmp", tiny(7, 5, Qt::white), "BMP"},
            {"Graphics/Manual/1.bmp", tiny(25, 24, Qt::white), "BMP"},
        };
        for (const auto& p : pictures) {
            scratch_.write(QString::fromLatin1(p.name), {});
            if (!p.picture.save(scratch_.path(QString::fromLatin1(p.name)), p.format))
                fail("cannot save a picture of the skin folder");
        }
        // Files a skin may name that give no picture.
        scratch_.write(QStringLiteral("Graphics/Skin/broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + "not a picture");
        scratch_.write(QStringLiteral("Graphics/Skin/empty.bmp"), {});
        scratch_.write(QStringLiteral("Graphics/Skin/huge.bmp"), bmpHeader(100000, 100000));
        scratch_.write(QStringLiteral("Graphics/Skin/sound.wmf"), "not a metafile");
        QDir().mkpath(scratch_.path(QStringLiteral("Graphics/Skin/folder.bmp")));
        // Relative folders in the file are relative to the working directory.
        if (!QDir::setCurrent(scratch_.path()))
            fail("cannot enter the skin folder");
    }

    // The text is read from memory, as the program reads it once it has the file's bytes.
    void load(const QByteArray& text)
    {
        const IniFile ini(text);
        Panel panel;
        WindowLook window;
        for (const bool fullscreen : {false, true}) {
            const SkinLoadOutcome outcome = LoadGameSkin(panel, window, fullscreen, ini, kScreen);
            check(!outcome.configMissing, "the file was not found");
            checkLook(panel, window, fullscreen);
        }
        const ManualSetup manual = LoadManualPages(ini);
        check(manual.width >= 0 && manual.width <= kMaxClientSide && manual.height >= 0 &&
                  manual.height <= kMaxClientSide,
              "a manual window side out of range");
        for (const QImage& page : manual.pages)
            checkPicture(page);
    }

private:
    static void checkPicture(const QImage& picture)
    {
        if (picture.isNull())
            return;
        check(picture.width() <= kMaxPictureSide && picture.height() <= kMaxPictureSide &&
                  qint64{picture.width()} * picture.height() * 4 <= kMaxPictureBytes,
              "a picture larger than the loader takes");
        check(picture.format() == QImage::Format_ARGB32_Premultiplied, "a picture that was not prepared for drawing");
    }

    static void checkLook(const Panel& panel, const WindowLook& window, bool fullscreen)
    {
        if (fullscreen) {
            check(window.clientWidth == kScreen.width() && window.clientHeight == kScreen.height(),
                  "the fullscreen window does not cover the screen");
            check(!window.colourKey, "a colour key in the fullscreen presentation");
        } else {
            check(window.clientWidth >= 0 && window.clientWidth <= kMaxClientSide && window.clientHeight >= 0 &&
                      window.clientHeight <= kMaxClientSide,
                  "a window side out of range");
            check(window.colourKey && window.gameOffset == QPoint(0, 0), "the windowed look");
        }
        check(window.colour.isValid(), "no window colour");
        for (int i = 0; i < kComponentCount; ++i) {
            const Component& c = panel[idAt(i)];
            checkPicture(c.picture);
            if (i < kSkinPictureCount) {
                check(c.box.width >= 0 && c.box.width <= kMaxBoxCoordinate && c.box.height >= 0 &&
                          c.box.height <= kMaxBoxCoordinate && c.box.left >= -kMaxBoxCoordinate &&
                          c.box.left <= kMaxBoxCoordinate && c.box.top >= -kMaxBoxCoordinate &&
                          c.box.top <= kMaxBoxCoordinate,
                      "a box out of range");
            }
        }
        check(panel.visible(Id::btn_game_menu_top) == fullscreen, "the game menu button");
    }

    ScratchFolder scratch_;
};

SkinFolder& skinFolder()
{
    static SkinFolder folder;
    return folder;
}

} // namespace
} // namespace quibbler::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quibbler::fuzz::skinFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quibbler::fuzz::skinFolder().load(quibbler::fuzz::bytesOf(data, size));
    return 0;
}

#include "SkinWriter.h"

#include "SkinError.h"
#include "SkinRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace quibbler::skingen {
namespace {

// Folders as the skin format writes them, with its "\" separator; the loader
// accepts it on every platform.
constexpr auto kSkinDir = "Graphics\\Skin\\";
constexpr auto kBackdropDir = "Graphics\\Backdrops\\";
constexpr auto kManualDir = "Graphics\\Manual\\";
constexpr auto kBackdropFile = "backdrop.png";
constexpr auto kLogoFile = "logo.png";

// Outside the device in the fullscreen presentation: a deep night blue, written
// as the format's $00BBGGRR.
constexpr auto kFullscreenColour = "$00281a12";
constexpr auto kKeyColour = "$00ff00ff";

// The faint unlit segments of a real LCD, in percent. Off in the shipped skin: the key
// is written so that a user who wants them finds it (about 12 is seen when looked for
// and never mistaken for a lit segment).
constexpr int kUnlitSegments = 0;

// The manual pages are drawn at this size.
constexpr int kManualWidth = 480;
constexpr int kManualHeight = 360;

QString nativePath(const QString& appDir, const char* formatDir)
{
    return QDir(appDir).filePath(QString::fromLatin1(formatDir).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void writeConfig(const QString& path, const Face& face)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw SkinError("cannot write " + path.toStdString());
    QTextStream out(&file);
    out << "[Common]\n"
        << "SkinDir=" << kSkinDir << '\n'
        << "GameWidth=" << face.size.width() << '\n'
        << "GameHeight=" << face.size.height() << '\n'
        << "UnlitSegments=" << kUnlitSegments << "\n\n"
        << "[Fullscreen]\n"
        << "BackdropDir=" << kBackdropDir << '\n'
        << "BackdropFile=" << kBackdropFile << '\n'
        // Centred at its natural size, the scene keeps its proportions on every
        // screen shape: a 4:3 screen sees its middle, a wide one nearly all of it.
        << "BackdropStretch=0\n"
        << "BgColor=" << kFullscreenColour << '\n'
        << "GameOffsetX=Center\n"
        << "GameOffsetY=Center\n"
        << "LogoFile=" << kLogoFile << '\n'
        << "LogoPosition=1\n\n"
        << "[VideoMode]\n"
        << "TranspColor=" << kKeyColour << "\n\n"
        << "[Manual]\n"
        << "ManualDir=" << kManualDir << '\n'
        << "ManualWidth=" << kManualWidth << '\n'
        << "ManualHeight=" << kManualHeight << '\n';
    for (int n = 0; n < kSkinPictureCount; ++n) {
        const Id id = idAt(n);
        const QRect box = face[id].box;
        out << "\n[Image" << n + 1 << "]\n"
            << "Filename=" << (isBoxOnly(id) ? QStringLiteral("nil") : pictureFileName(id)) << '\n'
            << "Left=" << box.left() << '\n'
            << "Top=" << box.top() << '\n'
            << "Width=" << box.width() << '\n'
            << "Height=" << box.height() << '\n';
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        throw SkinError("cannot write " + path.toStdString());
}

} // namespace

void savePicture(const QImage& picture, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !picture.save(path, "PNG"))
        throw SkinError("cannot write the picture " + path.toStdString());
}

void writeSkin(const QString& appDir, const Face& face, const FullscreenArt& fullscreen)
{
    const QDir skinDir(nativePath(appDir, kSkinDir));
    for (int n = 0; n < kSkinPictureCount; ++n) {
        const Id id = idAt(n);
        if (!isBoxOnly(id))
            savePicture(face[id].picture, skinDir.filePath(pictureFileName(id)));
    }
    const QDir backdropDir(nativePath(appDir, kBackdropDir));
    savePicture(fullscreen.backdrop, backdropDir.filePath(QString::fromLatin1(kBackdropFile)));
    savePicture(fullscreen.logo, backdropDir.filePath(QString::fromLatin1(kLogoFile)));
    writeConfig(QDir(appDir).filePath(QStringLiteral("Config.ini")), face);
}

} // namespace quibbler::skingen

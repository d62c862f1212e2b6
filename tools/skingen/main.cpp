// quibbler-skingen: turns the default skin's art into the skin folder the
// simulator loads, and draws the pictures the start dialog and desktop entry use.
//
//   quibbler-skingen --face face.svg --backdrop backdrop.svg --logo logo.svg
//                    --app-dir <program folder> --generated-dir <folder>

#include "FaceRenderer.h"
#include "Previews.h"
#include "SkinError.h"
#include "SkinWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <array>
#include <cstdio>

namespace {

constexpr int kDevicePictureHeight = 160;
constexpr int kIconSide = 256;
// The sizes of the icon theme's pictures, beside its scalable SVG.
constexpr std::array kIconThemeSides{16, 24, 32, 48, 64, 128, 256};

// The icon in the hicolor theme's layout: <folder>/<n>x<n>/apps and scalable/apps.
void writeIconTheme(const QString& facePath, const quibbler::skingen::Face& face, const QDir& folder)
{
    using namespace quibbler::skingen;
    for (const int side : kIconThemeSides) {
        savePicture(applicationIcon(face, side),
                    folder.filePath(QStringLiteral("%1x%1/apps/quibbler-sim.png").arg(side)));
    }
    folder.mkpath(QStringLiteral("scalable/apps"));
    QFile svg(folder.filePath(QStringLiteral("scalable/apps/quibbler-sim.svg")));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(applicationIconSvg(facePath, face)) < 0)
        throw SkinError("cannot write " + svg.fileName().toStdString());
}

QString required(const QCommandLineParser& args, const QString& name)
{
    const QString value = args.value(name);
    if (value.isEmpty())
        throw quibbler::skingen::SkinError("missing --" + name.toStdString());
    return value;
}

void run(const QCommandLineParser& args)
{
    using namespace quibbler::skingen;
    const QString facePath = required(args, QStringLiteral("face"));
    const QString backdropPath = required(args, QStringLiteral("backdrop"));
    const QString logoPath = required(args, QStringLiteral("logo"));
    const QString appDir = required(args, QStringLiteral("app-dir"));
    const QDir generated(required(args, QStringLiteral("generated-dir")));

    // Everything is drawn before anything is written: broken art leaves the old skin.
    const Face face = renderFace(facePath);
    const FullscreenArt fullscreen{renderDocument(backdropPath), renderDocument(logoPath)};

    savePicture(devicePicture(face, kDevicePictureHeight), generated.filePath(QStringLiteral("device-160.png")));
    savePicture(applicationIcon(face, kIconSide), generated.filePath(QStringLiteral("quibbler-sim.png")));
    writeIconTheme(facePath, face, QDir(generated.filePath(QStringLiteral("hicolor"))));
    savePicture(allSegmentsPreview(face), generated.filePath(QStringLiteral("preview-all-segments.png")));
    writeSkin(appDir, face, fullscreen);
}

} // namespace

int main(int argc, char* argv[])
{
    // Text in SVG needs a GUI application, and the build has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Builds the default skin of the Quibbler simulator."));
    args.addHelpOption();
    for (const char* name : {"face", "backdrop", "logo", "app-dir", "generated-dir"})
        args.addOption({QString::fromLatin1(name), QStringLiteral("path"), QStringLiteral("path")});
    args.process(app);

    try {
        run(args);
    } catch (const quibbler::skingen::SkinError& e) {
        std::fprintf(stderr, "quibbler-skingen: %s\n", e.what());
        return 1;
    }
    return 0;
}

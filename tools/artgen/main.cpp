// quibbler_artgen <folder>: paints the windows' built-in pictures into PNG files
// in <folder>, under the names the program's resources give them.

#include "artgen/WindowArtPainters.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <utility>
#include <vector>

using quibbler::art::ManualGlyph;
namespace artgen = quibbler::artgen;

// Makes the folder named by the single argument, paints the whole set of pictures in memory and
// then writes them out one after another. The exit code is 2 for a wrong argument count, 1 when
// the folder or a picture cannot be written, and 0 once all are saved.
int main(int argc, char** argv)
{
    // The pictures need fonts, hence a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it; a
    // value set by the caller is kept.
    QGuiApplication app(argc, argv);
    // Tested after the constructor, which removes the options Qt itself understands from argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quibbler_artgen <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The path "." makes the folder itself along with its parents, and succeeds if it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quibbler_artgen: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::pair<const char*, QImage>> pictures{
        {"game_menu.png", artgen::gameMenuPicture()},
        {"manual_left.png", artgen::manualButton(ManualGlyph::Left, false)},
        {"manual_left_pressed.png", artgen::manualButton(ManualGlyph::Left, true)},
        {"manual_right.png", artgen::manualButton(ManualGlyph::Right, false)},
        {"manual_right_pressed.png", artgen::manualButton(ManualGlyph::Right, true)},
        {"manual_close.png", artgen::manualButton(ManualGlyph::Close, false)},
        {"manual_close_pressed.png", artgen::manualButton(ManualGlyph::Close, true)},
        {"play.png", artgen::playButton(true)},
        {"play_disabled.png", artgen::playButton(false)},
        {"tip_jar.png", artgen::tipJarButton()},
        {"portrait.png", artgen::portrait()},
    };
    for (const auto& [name, picture] : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        // The first failure ends the run; pictures written before it stay in the folder.
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "quibbler_artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

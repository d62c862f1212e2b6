// Quibbler (Orvane, Brisko) Simulator: the application's start.
//
// The windows are created in a fixed order, each using what the ones before it
// set up: the main window (settings store, skin, key bindings, high scores), the
// about window, the key settings dialog, the manual viewer (its pages) and last
// the start dialog, which may switch the device on at once.

#include "keys/KeysForm.h"
#include "shell/MainWindow.h"
#include "shell/SplashForm.h"
#include "windows/AboutForm.h"
#include "windows/ManualForm.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace quibbler;

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // Pictures of a megabyte and more (backdrops, manual pages, frames) get pages of
    // their own that go back to the system when freed; without a fixed threshold the
    // allocator raises it after the first free and later pictures fragment the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's close ends the program
    QGuiApplication::setDesktopFileName(QStringLiteral("quibbler-sim"));

    // Only "Config.ini" is looked for beside the executable; everything else is
    // relative to the working directory.
    TForm1 form1(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Config.ini")));
    TAboutForm about;
    TKeysForm keys(form1.bindings(), form1.store(), &form1,
                   [&form1](const ButtonHints& hints) { form1.applyButtonHints(hints); });
    TManualForm manual(form1.configPath());
    if (!manual.loadProblems().isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("Manual pages"),
                             QStringLiteral("Some pages of the manual could not be read; they show a red square.\n\n") +
                                 manual.loadProblems().join(QLatin1Char('\n')));
    form1.attachWindows(&about, &keys, &manual);
    TSplashForm splash(form1);
    form1.setSplashTickSource([&splash] { return splash.splashTicked(); });
    form1.setSplashShower([&splash] { splash.showAgain(); });

    // A shown main window becomes the active one, as desktops do; without a window
    // manager nobody else would activate it.
    form1.show();
    form1.activateWindow();
    return QApplication::exec();
}

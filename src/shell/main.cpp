// Quibbler (Orvane, Brisko) Simulator: the application's start.
//
// The simulator (the machine: device, scheduler, clock, coin, sound, settings
// store, key bindings) comes first; the windows over it are created in a fixed
// order, each using what the ones before it set up: the main window (presentation,
// skin; then the simulator reads the key bindings and high scores), the about
// window, the key settings dialog, the manual viewer (its pages) and last the start
// dialog, which may switch the device on at once. The key bindings read are written
// back once the first of these windows is drawn.

#include "windows/KeySettingsDialog.h"
#include "platform/AfterFirstFrame.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/DesktopPlatform.h"
#include "platform/DisplayCheck.h"
#include "platform/EndSignals.h"
#include "platform/FontStart.h"
#include "shell/MainWindow.h"
#include "platform/SessionBusStart.h"
#include "shell/Simulator.h"
#include "windows/SettingsNote.h"
#include "platform/SingleInstance.h"
#include "windows/StartDialog.h"
#include "windows/AboutWindow.h"
#include "windows/ManualWindow.h"
#include "replay/GameArchive.h"
#include "replay/GameRecordText.h"
#include "replay/VerifyGames.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#include <optional>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace quibbler;

namespace {

// The command line, before any display is opened: nullopt when the program runs.
std::optional<int> answerCommandLine(int argc, char* argv[], StartRequest& request)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    request = parseCommandLine(arguments, QDir::currentPath());
    if (request.action == StartRequest::Action::Run)
        return std::nullopt;
    if (request.action == StartRequest::Action::Verify) {
        std::vector<std::string> files;
        for (const QString& file : request.verifyFiles)
            files.push_back(QFile::encodeName(file).toStdString());
        return verifyGames(files, std::cout, std::cerr);
    }
    const StartReply reply = replyTo(request);
    std::fputs(reply.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(reply.standardError.toLocal8Bit().constData(), stderr);
    return reply.exitCode;
}

// The kept game --replay names, read before any display is opened; nullopt with the
// status to end with when it cannot be read.
std::optional<GameRecord> readReplay(const QString& given, int& status)
{
    const GameArchive archive;
    const QString path = given == QLatin1String("last") ? archive.last() : given;
    const auto refuse = [&status](const QString& what) {
        std::fputs(QStringLiteral("quibbler-sim: --replay %1\n").arg(printable(what)).toLocal8Bit().constData(),
                   stderr);
        status = 2;
        return std::nullopt;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("last: no game has been kept yet in %1").arg(archive.folder()));
    const GameFileText file = readGameFile(QFile::encodeName(path).toStdString());
    GameRecordReading read;
    if (file.problem.empty())
        read = readGameRecord(file.text);
    if (!read.record)
        return refuse(QStringLiteral("%1: %2").arg(path, QString::fromStdString(file.problem.empty() ? read.error
                                                                                                  : file.problem)));
    return read.record;
}

// What the note in the corner says while a kept game plays.
QString replayNoteText(const GameRecord& record, unsigned speed, bool ended)
{
    QString played = QString::fromStdString(record.played);
    played.replace(QLatin1Char('T'), QLatin1Char(' '));
    return QStringLiteral("Replay of %1 played %2, score %3%4.\n%5")
        .arg(QString::fromStdString(gameName(record.game)), played)
        .arg(record.score)
        .arg(speed > 1 ? QStringLiteral(", at %1 times its speed").arg(speed) : QString(),
             ended ? QStringLiteral("The game is over. Esc ends the replay.")
                   : QStringLiteral("Keys do not move the device; Esc ends the replay."));
}

} // namespace

int main(int argc, char* argv[])
{
    StartRequest request;
    if (const std::optional<int> status = answerCommandLine(argc, argv, request))
        return *status;
    std::optional<GameRecord> replay;
    if (!request.replayFile.isEmpty()) {
        int status = 0;
        replay = readReplay(request.replayFile, status);
        if (!replay)
            return status;
    }

#if defined(__GLIBC__)
    // Pictures of a megabyte and more (backdrops, manual pages, frames) get pages of
    // their own that go back to the system when freed; without a fixed threshold the
    // allocator raises it after the first free and later pictures fragment the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Two heaps at most: with one for each thread, pictures decoded on the loader's
    // threads and freed on this one stayed in heaps of those threads that no one reused
    // (a soak grew 2 MB after every window had been shown, 0.7 MB with a single heap);
    // with a second one, the loader's threads decode a first run's fullscreen pictures
    // while this thread draws the start dialog without both waiting on one heap's lock
    // (the dialog drawn 2-3 ms sooner; the same soak 0.5 MB against 0.4 MB).
    mallopt(M_ARENA_MAX, 2);
#endif
    SettingsStore stored;
    chooseDesktopPlatform();  // the windowing platform and the scaling are fixed by the application object
    // Qt aborts when its platform finds no display: asked first, the program says so.
    if (const QString problem = displayProblem(request.platform, request.display,
                                               QProcessEnvironment::systemEnvironment(), systemDisplayConnectors());
        !problem.isEmpty()) {
        std::fputs(QStringLiteral("quibbler-sim: %1\n").arg(printable(problem)).toLocal8Bit().constData(), stderr);
        return 1;
    }
    // The start dialog draws the program's first text, and a start without it draws
    // none: the fonts are read ahead while the application object is made (once a display
    // is known to open, so that a start that ends above reads none).
    auto fontsAhead = StartDialog::showsAtStart(stored) ? startFontConfiguration() : BackgroundWork<void>();
    QApplication app(argc, argv);
    const BackgroundWork<void> fonts(std::move(fontsAhead));  // waited for before the application object goes
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's close ends the program
    QGuiApplication::setDesktopFileName(QStringLiteral("quibbler-sim"));
    EndSignals endSignals;
    // A replay stores nothing, and so may run beside a copy that plays.
    std::optional<SingleInstance> single;
    if (!replay)
        single.emplace(stored.location());
    if (single && single->handedOver()) {
        // The running copy came to the front; a skin asked for here is not loaded.
        std::fputs(handedOverNote(request).toLocal8Bit().constData(), stderr);
        return 0;
    }
    const BackgroundWork<void> bus = startSessionBus();  // also waited for before the application object goes

    // The skin and everything it names, the sounds and the documents are found in
    // the folder in use, which becomes the working directory.
    const DataFolder data = request.configFile.isEmpty() ? findDataFolder(QCoreApplication::applicationDirPath())
                                                         : dataFolderOf(request.configFile);
    QDir::setCurrent(data.folder);
    Simulator simulator;
    if (replay)
        simulator.store().holdWrites();
    AfterFirstFrame afterFirstFrame;
    MainWindow form1(simulator, data.configPath);
    simulator.loadStoredChoices();
    afterFirstFrame.add([&simulator] { simulator.storeKeyChoices(); });
    form1.applyButtonHints(UpdateButtonHints(simulator.bindings()));
    AboutWindow about;
    KeySettingsDialog keys(simulator.bindings(), simulator.store(), &form1,
                   [&form1](const ButtonHints& hints) { form1.applyButtonHints(hints); });
    ManualWindow manual(form1.configPath());
    if (!manual.loadProblems().isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("Manual pages"),
                             QStringLiteral("Some pages of the manual could not be read; they show a red square.\n\n") +
                                 manual.loadProblems().join(QLatin1Char('\n')));
    form1.attachWindows(&about, &keys, &manual);
    endSignals.setCloser([&form1] { form1.close(); });
    std::optional<StartDialog> startDialog;
    SettingsNote replayNote(&form1);
    if (replay) {
        // No start dialog: the device comes on the screen playing the kept game, with the
        // sound driver chosen last at its own speed, silent when faster or when it fails.
        if (request.speed > 1 || !simulator.startSound(StartDialog::storedOutputType(simulator.store())))
            simulator.startSound(0);
        form1.showPlaced();
        simulator.setReplayEndListener(
            [&] { replayNote.showLasting(QStringLiteral("Replay"), replayNoteText(*replay, request.speed, true)); });
        simulator.startReplay(*replay, request.speed);
        replayNote.showLasting(QStringLiteral("Replay"), replayNoteText(*replay, request.speed, false));
    } else {
        startDialog.emplace(simulator, [&form1](bool ticked) {
            form1.setStartDialogMenuTick(ticked);
            form1.showPlaced();
        });
        form1.setStartDialogTickSource([&startDialog] { return startDialog->splashTicked(); });
        form1.setStartDialogShower([&startDialog] { startDialog->showAgain(); });
        single->setRaiser([&form1, &startDialog] {
            SingleInstance::bringToFront(startDialog->isVisible() ? static_cast<QWidget*>(&*startDialog) : &form1);
        });
    }

    // The main window comes on the screen with Play (at once when the start dialog
    // confirmed itself). An end asked for by now (a fatal start-up error, whose
    // message box ran an event loop of its own) ends the program here.
    if (simulator.endRequested())
        return 0;
    if (endSignals.exitCode() != 0)
        return endSignals.exitCode();  // a signal came before the event loop ran
    return QApplication::exec();
}

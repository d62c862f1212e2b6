#pragma once
// The program's command line: --help, --version, --config FILE, the kept games'
// --replay FILE [--speed N] and --verify FILE..., and the options Qt
// itself documents (-platform, -style, -display, ...), which are left to the application
// object. It is read before any window or display exists, so that the two informational
// options work on a text console, and anything else is refused with one line and
// status 2.

#include <QString>
#include <QStringList>

namespace quibbler {

struct StartRequest {
    enum class Action { Run, ShowHelp, ShowVersion, Verify, Refuse };
    Action action = Action::Run;
    QString configFile;  // Run: the --config file as an absolute path; empty without it
    QString problem;     // Refuse: what is wrong, one line without the program's name
    QString platform;    // Run: the value of Qt's -platform option; empty without it
    QString display;     // Run: the value of Qt's -display option; empty without it
    QString replayFile;  // Run: the kept game to replay, as given ("last": the game kept last); empty without it
    unsigned speed = 1;  // Run: the replay's speed, 1, 2, 4 or 8
    QStringList verifyFiles;  // Verify: the kept games to verify, as given
};

// arguments[0] is the program itself; a relative --config file is taken against
// workingDir. A --config file that is missing, a folder, or a device, FIFO or socket
// is refused, saying which.
StartRequest parseCommandLine(const QStringList& arguments, const QString& workingDir);

// What the program prints and the status it ends with, for every action but Run.
struct StartReply {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};
StartReply replyTo(const StartRequest& request);

// The line a second start prints when the running copy came to the front instead:
// empty unless it was given a skin, which the running copy does not take.
QString handedOverNote(const StartRequest& request);

// Text of an argument as it may be shown on one line: control characters escaped
// (\n, \t, \r, otherwise \xHH or \uHHHH).
QString printable(const QString& text);

} // namespace quibbler

#pragma once
// The program's command line: --help, --version and --config FILE. It is read
// before any window or display exists, so that the two informational options work
// on a text console, and anything else is refused with one line and status 2.

#include <QString>
#include <QStringList>

namespace quibbler {

struct StartRequest {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    QString configFile;  // Run: the --config file as an absolute path; empty without it
    QString problem;     // Refuse: what is wrong, one line without the program's name
};

// arguments[0] is the program itself; a relative --config file is taken against
// workingDir. A --config file that does not exist is refused.
StartRequest parseCommandLine(const QStringList& arguments, const QString& workingDir);

// What the program prints and the status it ends with, for every action but Run.
struct StartReply {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};
StartReply replyTo(const StartRequest& request);

} // namespace quibbler

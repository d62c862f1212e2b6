// The command line: the fuzzed bytes are the arguments after the program's name,
// separated by NUL bytes as the system hands them over, read in a working directory
// that holds a skin file, a folder and a FIFO.
//
// Besides "no crash", the target checks what the program promises of its answers: a
// refusal is one line with status 2 and nothing a terminal acts on; a skin file to run
// with is an absolute path of a regular file; Qt's -platform and -display values are
// ones given; help and version print and succeed; the same arguments always get the
// same answer.

#include "FuzzTarget.h"

#include "platform/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace quibbler::fuzz {
namespace {

std::unique_ptr<ScratchFolder> scratch;

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool sameRequest(const StartRequest& a, const StartRequest& b)
{
    return a.action == b.action && a.configFile == b.configFile && a.problem == b.problem &&
           a.replayFile == b.replayFile && a.speed == b.speed && a.verifyFiles == b.verifyFiles &&
           a.platform == b.platform && a.display == b.display;
}

} // namespace
} // namespace quibbler::fuzz

using namespace quibbler;
using namespace quibbler::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratch = std::make_unique<ScratchFolder>();
    scratch->write(QStringLiteral("my skins/blue/Config.ini"), "[Common]\nGameWidth=317\n");
    QDir(scratch->path()).mkpath(QStringLiteral("folder"));
    ::mkfifo(QFile::encodeName(scratch->path(QStringLiteral("fifo"))).constData(), 0600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments{QStringLiteral("quibbler-sim")};
    if (size > 0)
        for (const QByteArray& argument : bytesOf(data, size).split('\0'))
            arguments << QString::fromLocal8Bit(argument);

    const StartRequest request = parseCommandLine(arguments, scratch->path());
    check(sameRequest(request, parseCommandLine(arguments, scratch->path())), "the same arguments, the same answer");
    const StartReply reply = replyTo(request);

    switch (request.action) {
    case StartRequest::Action::Run:
        check(reply.exitCode == 0 && reply.standardOutput.isEmpty() && reply.standardError.isEmpty(),
              "a start prints nothing here");
        if (!request.configFile.isEmpty()) {
            check(QDir::isAbsolutePath(request.configFile), "the skin file is an absolute path");
            check(QDir::cleanPath(request.configFile) == request.configFile, "the skin file's path is clean");
            check(QFileInfo(request.configFile).isFile(), "the skin file is a file");
            check(request.configFile.startsWith(scratch->path()) || arguments.join(QString()).contains(u'/'),
                  "a skin file outside the working directory was named by a path");
        }
        check(request.platform.isEmpty() || arguments.contains(request.platform), "the platform is one given");
        check(request.display.isEmpty() || arguments.contains(request.display), "the display is one given");
        check(!hasControlCharacter(handedOverNote(request).chopped(request.configFile.isEmpty() ? 0 : 1)),
              "the second start's note is one line");
        break;
    case StartRequest::Action::Refuse:
        check(!request.problem.isEmpty(), "a refusal says why");
        check(!hasControlCharacter(request.problem), "a refusal is one line without control characters");
        check(reply.exitCode == 2 && reply.standardOutput.isEmpty(), "a refusal ends with status 2, on stderr");
        check(reply.standardError.endsWith(u'\n') && reply.standardError.count(u'\n') == 1,
              "a refusal is one line");
        break;
    case StartRequest::Action::ShowHelp:
    case StartRequest::Action::ShowVersion:
        check(reply.exitCode == 0 && !reply.standardOutput.isEmpty() && reply.standardError.isEmpty(),
              "help and version print and succeed");
        break;
    case StartRequest::Action::Verify:
        check(!request.verifyFiles.isEmpty(), "a verification has files");
        for (const QString& file : request.verifyFiles)
            check(arguments.contains(file), "each file to verify is one given");
        break;
    }
    check(request.speed == 1 || request.speed == 2 || request.speed == 4 || request.speed == 8, "a speed of the four");
    for (const QString& argument : arguments) {
        const QString shown = printable(argument);
        check(!hasControlCharacter(shown), "an argument shown has no control characters");
        check(hasControlCharacter(argument) || shown == argument, "an argument without them is shown as it is");
    }
    return 0;
}

/*
 * Turns the arguments into a StartRequest, and a request other than Run into the text and status
 * that answer it. parseCommandLine goes by the first test that matches: a parse error, a stray
 * argument, help, version, then the skin file; with a usable file or no option at all the action
 * stays Run. A refusal carries the bare problem text, and replyTo puts the program's name and the
 * help hint round it. Neither function prints or ends the program.
 */
#include "shell/CommandLine.h"

#include "base/Identity.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace quibbler {

namespace {

constexpr int kUsageError = 2;

const QString kHelp = QStringLiteral(
    "Usage: quibbler-sim [--config FILE]\n"
    "\n"
    "Quibbler (Orvane, Brisko) Simulator: a handheld LCD game with a built-in clock.\n"
    "\n"
    "Options:\n"
    "  --config FILE  load the skin FILE (a Config.ini); its folder holds the skin's\n"
    "                 pictures, the sounds and the documents\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Without --config the skin is the game's own Config.ini, beside the program or\n"
    "in ../share/quibbler-sim; the working directory plays no part.\n");

StartRequest refused(QString problem)
{
    StartRequest request;
    request.action = StartRequest::Action::Refuse;
    request.problem = std::move(problem);
    return request;
}

} // namespace

StartRequest parseCommandLine(const QStringList& arguments, const QString& workingDir)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption config(QStringLiteral("config"), QString(), QStringLiteral("FILE"));
    QCommandLineParser parser;
    // Makes -config mean --config; by default the parser would read it as the single letters c, o,
    // n, f, i, g.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, version, config});
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            // A one-letter name gets one dash and a longer one two, so -x is reported as '-x' but
            // -foo as '--foo'.
            return refused(QStringLiteral("unknown option '%1%2'")
                               .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        // Only the first line is kept, without its full stop, because replyTo continues the
        // sentence with the help hint.
        QString problem = parser.errorText().split(QLatin1Char('\n')).constFirst();
        if (problem.endsWith(QLatin1Char('.')))
            problem.chop(1);
        return refused(problem);
    }
    if (!parser.positionalArguments().isEmpty())
        return refused(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    StartRequest request;
    // Tested before the file is looked at: --help --config nosuch still shows the help.
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::ShowHelp;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = StartRequest::Action::ShowVersion;
        return request;
    }
    if (parser.isSet(config)) {
        // When --config is repeated, the last one counts.
        const QString given = parser.values(config).constLast();
        const QFileInfo file(QDir(workingDir).absoluteFilePath(given));
        // isFile() is false for a directory too, so naming a skin's folder is refused.
        if (given.isEmpty() || !file.isFile())
            return refused(QStringLiteral("--config: no such file '%1'").arg(given));
        // With /games as workingDir, skins/../Config.ini becomes /games/Config.ini.
        request.configFile = QDir::cleanPath(file.absoluteFilePath());
    }
    return request;
}

StartReply replyTo(const StartRequest& request)
{
    switch (request.action) {
    case StartRequest::Action::ShowHelp:
        return {0, kHelp, {}};
    case StartRequest::Action::ShowVersion:
        return {0, identity::kTitle + QStringLiteral(" " QUIBBLER_VERSION "\n"), {}};
    case StartRequest::Action::Refuse:
        return {kUsageError, {},
                QStringLiteral("quibbler-sim: %1 (see quibbler-sim --help)\n").arg(request.problem)};
    case StartRequest::Action::Run:
        break;
    }
    return {};
}

} // namespace quibbler

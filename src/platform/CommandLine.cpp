/*
 * Turns the argument list into one StartRequest and, for the actions that end at once, into the
 * text and exit status to give back; nothing here prints or exits itself. parseCommandLine first
 * walks the arguments and gathers raw values, then checks how they go together, and only then
 * resolves paths. The first problem found ends the parse with a Refuse request, whose problem text
 * replyTo wraps into the line for standard error. Text taken from arguments goes through printable
 * before it enters a message, so that the message stays on one line.
 */
#include "platform/CommandLine.h"

#include "base/Identity.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <optional>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace quibbler {

namespace {

constexpr int kUsageError = 2;

const QString kHelp = QStringLiteral(
    "Usage: quibbler-sim [--config FILE] [--replay FILE [--speed N]] [Qt options]\n"
    "       quibbler-sim --verify FILE...\n"
    "\n"
    "Quibbler (Orvane, Brisko) Simulator: a handheld LCD game with a built-in clock.\n"
    "\n"
    "Options:\n"
    "  --config FILE  load the skin FILE (a Config.ini); its folder holds the skin's\n"
    "                 pictures, the sounds and the documents\n"
    "  --replay FILE  play the kept game FILE again in the window (FILE \"last\": the\n"
    "                 game kept last); keys do not move the device, nothing is stored\n"
    "  --speed N      with --replay: N times as fast (2, 4 or 8), without sound\n"
    "  --verify FILE...\n"
    "                 replay each kept game without a window or sound and say whether\n"
    "                 it comes to the score and misses it claims; status 0 when all\n"
    "                 do, 1 when one does not, 2 when a file is not a kept game\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Without --config the skin is the game's own Config.ini, beside the program or\n"
    "in ../share/quibbler-sim; the working directory plays no part.\n"
    "\n"
    "Every game played to its end is kept in $XDG_DATA_HOME/quibbler-sim/games\n"
    "(~/.local/share/quibbler-sim/games): the last 50, and every new high score.\n"
    "\n"
    "Qt's own options are taken as well, with one dash or two: -platform NAME,\n"
    "-display DISPLAY, -style STYLE, -stylesheet FILE, -geometry GEOMETRY,\n"
    "-reverse and the others of Qt's documentation.\n");

// The options Qt's application object takes off the command line itself (Qt 6, the
// xcb platform included), with one dash or two.
enum class QtValue { None, Next, NextOrEquals };
struct QtOption {
    const char* name;
    // None is a bare flag, Next takes the following argument, and NextOrEquals takes either that
    // or a value attached with an equals sign.
    QtValue value;
};
// The size is written by hand and must match the entries: too many do not compile, too few leave
// null names at the end.
constexpr std::array<QtOption, 22> kQtOptions{{
    {"platform", QtValue::Next},      {"platformpluginpath", QtValue::Next},
    {"platformtheme", QtValue::Next}, {"plugin", QtValue::Next},
    {"qwindowgeometry", QtValue::Next}, {"geometry", QtValue::Next},
    {"qwindowtitle", QtValue::Next},  {"title", QtValue::Next},
    {"qwindowicon", QtValue::Next},   {"icon", QtValue::Next},
    {"session", QtValue::Next},       {"display", QtValue::Next},
    {"name", QtValue::Next},          {"visual", QtValue::Next},
    {"style", QtValue::NextOrEquals}, {"stylesheet", QtValue::NextOrEquals},
    {"qmljsdebugger", QtValue::NextOrEquals},
    {"reverse", QtValue::None},       {"widgetcount", QtValue::None},
    {"nograb", QtValue::None},        {"dograb", QtValue::None},
    {"testability", QtValue::None},
}};

// Matches the whole name, case included, so platformtheme is not mistaken for platform.
std::optional<QtOption> qtOption(const QString& name)
{
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return option;
    return std::nullopt;
}

// Starts from a fresh request, so nothing parsed before the problem is carried along with the
// refusal.
StartRequest refused(const QString& problem)
{
    StartRequest request;
    request.action = StartRequest::Action::Refuse;
    request.problem = problem;
    return request;
}

QString quoted(const QString& text) { return QLatin1Char('\'') + printable(text) + QLatin1Char('\''); }

// Why a --config value names no skin file, or nothing when it does.
QString configProblem(const QString& given, const QFileInfo& file)
{
    // Has to come first: an empty name resolves to the working directory itself and would be
    // reported as a folder.
    if (given.isEmpty())
        return QStringLiteral("the file name is empty");
    if (!file.exists())
        return QStringLiteral("no such file ") + quoted(given);
    if (file.isDir())
        return quoted(given) + QStringLiteral(" is a folder, not a skin file (a Config.ini)");
#if defined(Q_OS_UNIX)
    // Asks for the type without opening the file, since opening a FIFO for reading can block until
    // something writes to it. When stat fails, the isFile check below decides.
    struct stat status {};
    if (::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            return quoted(given) + QStringLiteral(" is a FIFO, not a skin file (a Config.ini)");
        if (S_ISSOCK(status.st_mode))
            return quoted(given) + QStringLiteral(" is a socket, not a skin file (a Config.ini)");
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return quoted(given) + QStringLiteral(" is a device, not a skin file (a Config.ini)");
    }
#endif
    if (!file.isFile())
        return quoted(given) + QStringLiteral(" is not a regular file");
    return {};
}

} // namespace

// Meant for showing only: a backslash already in the text is not escaped, so the result cannot be
// turned back into the argument.
QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            shown += QLatin1String("\\n");
            break;
        case u'\t':
            shown += QLatin1String("\\t");
            break;
        case u'\r':
            shown += QLatin1String("\\r");
            break;
        default:
            // Padded with zeros to a fixed width: U+001B becomes \x1b and U+0007 becomes \x07.
            shown += c.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                         : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

// An unknown option or a missing value is refused inside the loop, even next to --help; conflicts
// between options are looked at after it. When --config, --replay or --speed is repeated, the last
// value counts.
StartRequest parseCommandLine(const QStringList& arguments, const QString& workingDir)
{
    bool help = false;
    bool version = false;
    // Optional, to tell an option not given from one given an empty value: "--config=" is refused,
    // while no --config at all is fine.
    std::optional<QString> config;  // the last --config value, as given
    QString configOption;           // --config as it was typed
    QString platform;
    QString display;
    std::optional<QString> replay;
    std::optional<QString> speed;
    std::optional<QStringList> verify;  // set from --verify on: every argument after it is a file
    bool optionsEnded = false;

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only plain arguments are collected as files. Until "--" is seen, one with a leading dash
        // is still read as an option, so "--verify a -platform offscreen b" yields the files a and
        // b. A lone "-" counts as plain.
        if (verify && (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))) {
            *verify << argument;
            continue;
        }
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            return refused(QStringLiteral("unexpected argument ") + quoted(argument));
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        // Splits at the first equals sign, so "--config=a=b" is the option config with the value
        // "a=b".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString typed = equals < 0 ? argument : argument.left(equals);  // the option without its value
        const QString name = typed.mid(dashes);
        const std::optional<QString> attached =
            equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1));
        // The next argument is taken as the value whatever it looks like: "--config --help" names
        // a file called --help.
        const bool hasNext = i + 1 < arguments.size();

        if (name == QLatin1String("h") || name == QLatin1String("help") || name == QLatin1String("version")) {
            if (attached)
                return refused(QStringLiteral("option ") + quoted(typed) + QStringLiteral(" takes no value"));
            (name == QLatin1String("version") ? version : help) = true;
        } else if (name == QLatin1String("replay") || name == QLatin1String("speed")) {
            // Both values are kept as text here and judged after the loop, once it is known
            // whether help or version was asked for.
            if (!attached && !hasNext)
                return refused(QStringLiteral("option ") + quoted(typed) +
                               (name == QLatin1String("replay") ? QStringLiteral(" needs a FILE")
                                                                : QStringLiteral(" needs a number")));
            (name == QLatin1String("replay") ? replay : speed) = attached ? *attached : arguments[++i];
        } else if (name == QLatin1String("verify")) {
            if (attached)
                return refused(QStringLiteral("option ") + quoted(typed) + QStringLiteral(" takes its files as the "
                                                                                          "arguments after it"));
            // An empty list is enough to switch modes: from here on plain arguments are accepted
            // instead of refused. Whether any file followed is checked after the loop.
            verify = QStringList();
        } else if (name == QLatin1String("config")) {
            if (!attached && !hasNext)
                return refused(QStringLiteral("option ") + quoted(typed) + QStringLiteral(" needs a FILE"));
            config = attached ? *attached : arguments[++i];
            configOption = typed;
        } else if (const std::optional<QtOption> qt = qtOption(name)) {
            if (attached && qt->value != QtValue::NextOrEquals)
                return refused(QStringLiteral("option ") + quoted(typed) +
                               (qt->value == QtValue::None ? QStringLiteral(" takes no value")
                                                           : QStringLiteral(" takes its value as the next argument")));
            // The option is complete in this one argument, and it is left for Qt to read.
            if (qt->value == QtValue::None || attached)
                continue;
            if (!hasNext)
                return refused(QStringLiteral("option ") + quoted(typed) + QStringLiteral(" needs a value"));
            // Stepping over the value keeps the loop from refusing it as an unexpected argument.
            // Only the platform and the display are remembered; the other values are checked for
            // presence and left to Qt.
            const QString& value = arguments[++i];
            if (name == QLatin1String("platform"))
                platform = value;
            else if (name == QLatin1String("display"))
                display = value;
        } else {
            return refused(QStringLiteral("unknown option ") + quoted(typed));
        }
    }

    StartRequest request;
    // Help and version skip these checks, so "--help --speed 3" still shows the help.
    if (!help && !version) {
        if (verify && (replay || speed || config))
            return refused(QStringLiteral("--verify takes only the files to verify"));
        if (verify && verify->isEmpty())
            return refused(QStringLiteral("option '--verify' needs a FILE"));
        if (speed && !replay)
            return refused(QStringLiteral("--speed goes with --replay"));
        // An empty name would otherwise become the path of the working directory further down.
        if (replay && replay->isEmpty())
            return refused(QStringLiteral("--replay: the file name is empty"));
        if (speed) {
            bool number = false;
            // The flag catches text that is no unsigned number, such as "fast" or "-2"; the list
            // catches numbers like 0 or 3. A speed of 1 is accepted and equals the default.
            const unsigned n = speed->toUInt(&number);
            if (!number || (n != 1 && n != 2 && n != 4 && n != 8))
                return refused(QStringLiteral("--speed: ") + quoted(*speed) + QStringLiteral(" is not 1, 2, 4 or 8"));
            request.speed = n;
        }
    }
    // Help wins over version when both are given, and both return before any file is looked at.
    if (help) {
        request.action = StartRequest::Action::ShowHelp;
        return request;
    }
    if (version) {
        request.action = StartRequest::Action::ShowVersion;
        return request;
    }
    if (config) {
        // A path that is already absolute stays as it is; a relative one is joined to workingDir.
        const QFileInfo file(QDir(workingDir).absoluteFilePath(*config));
        if (const QString problem = configProblem(*config, file); !problem.isEmpty())
            return refused(printable(configOption) + QStringLiteral(": ") + problem);
        // With workingDir "/games", the value "skins/../Config.ini" is stored as
        // "/games/Config.ini".
        request.configFile = QDir::cleanPath(file.absoluteFilePath());
    }
    request.platform = platform;
    request.display = display;
    if (verify) {
        request.action = StartRequest::Action::Verify;
        request.verifyFiles = *verify;
    }
    // The bare word "last" is passed on as a keyword, so a file of that name has to be given as
    // "./last". Whether the file exists is not checked here.
    if (replay)
        request.replayFile = *replay == QLatin1String("last") ? *replay : QDir(workingDir).absoluteFilePath(*replay);
    return request;
}

// Run and Verify get an empty reply with status 0, which says nothing about how the run or the
// verification ends.
StartReply replyTo(const StartRequest& request)
{
    switch (request.action) {
    case StartRequest::Action::ShowHelp:
        return {0, kHelp, {}};
    case StartRequest::Action::ShowVersion:
        return {0, identity::kTitle + QStringLiteral(" " QUIBBLER_VERSION "\n"), {}};
    case StartRequest::Action::Refuse:
        // An unknown option -x gives "quibbler-sim: unknown option '-x' (see quibbler-sim
        // --help)".
        return {kUsageError, {},
                QStringLiteral("quibbler-sim: %1 (see quibbler-sim --help)\n").arg(request.problem)};
    case StartRequest::Action::Run:
    case StartRequest::Action::Verify:
        break;
    }
    return {};
}

QString handedOverNote(const StartRequest& request)
{
    if (request.configFile.isEmpty())
        return {};
    // Names the resolved absolute path, not the text typed after --config.
    return QStringLiteral("quibbler-sim: already running: the running copy was brought to the front with its own "
                          "skin; %1 was not loaded\n")
        .arg(quoted(request.configFile));
}

} // namespace quibbler

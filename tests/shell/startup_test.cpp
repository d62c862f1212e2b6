// The command line and the choice of the folder in use, against real folders.

#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/DisplayCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace quibbler;
using Action = StartRequest::Action;

namespace {

// One row of the parser's table. The fields are filled by position, and the last two default to
// empty, so a Run row that leaves them out still checks that the parser reported no platform and
// no display.
struct ArgumentCase {
    QStringList arguments;  // after the program's name
    Action action;
    QString configFile;     // relative to the working directory; checked when Run
    // Compared with contains(), which an empty text would satisfy for whatever problem came back,
    // so a Refuse row has to spell out the words it expects.
    QString problem;        // a part of the one-line problem; checked when Refuse
    QString platform = {};  // Qt's -platform and -display values; checked when Run
    QString display = {};
};

// Gives a case its own temporary folder to act as the working directory, holding an ordinary skin
// file, a folder with a space in its name and a FIFO. The rows name these by relative path.
class CommandLineTest : public ::testing::TestWithParam<ArgumentCase> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no case is judged
        // against a half-built folder.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("my skins/blue")));
        QFile skin(dir.filePath(QStringLiteral("my skins/blue/Config.ini")));
        // Opening for writing is enough to create the file, which stays empty. The rows that name
        // it expect Run, so the parser has to accept a skin by its path and kind, whatever it
        // contains.
        ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
        // Opening a FIFO for reading normally blocks until a writer comes, so a parser that opened
        // the file to find out its kind would hang here instead of answering "is a FIFO".
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    }
    QTemporaryDir dir;
};

// The category covers the C0 and C1 controls, newline, tab and escape among them. A raw "\n" in a
// problem makes this true, while its escaped form, a backslash followed by the letter n, does not.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

TEST_P(CommandLineTest, ReadsTheRequest)
{
    const ArgumentCase& c = GetParam();
    // The list starts with a program name as argv does, and the folder is passed in, so relative
    // names resolve against the temporary tree without changing the process's own working
    // directory.
    const StartRequest request = parseCommandLine(QStringList{QStringLiteral("quibbler-sim")} + c.arguments, dir.path());
    EXPECT_EQ(request.action, c.action) << request.problem.toStdString();
    if (c.action == Action::Run) {
        // An empty expectation is handled apart because filePath() of an empty name gives the
        // folder, not an empty string. The other rows expect an absolute, cleaned path: "my
        // skins/blue/../blue/Config.ini" has to come back without the "..".
        EXPECT_EQ(request.configFile, c.configFile.isEmpty() ? QString() : dir.filePath(c.configFile));
        EXPECT_EQ(request.platform, c.platform);
        EXPECT_EQ(request.display, c.display);
    }
    if (c.action == Action::Refuse) {
        EXPECT_TRUE(request.problem.contains(c.problem)) << request.problem.toStdString();
        EXPECT_FALSE(hasControlCharacter(request.problem)) << "one line, nothing a terminal acts on";
    }
}

// After the arguments and the action come the skin file, the problem, the platform and the
// display. The row with "--platform minimal --display :7" thus expects Run, no skin file,
// "minimal" and ":7". Problems quote an option with the dashes that were typed, so "-config" and
// "--config" have rows of their own. In the escape rows the doubled backslash stands for a visible
// backslash in the message, not for a control character.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::Values(
    ArgumentCase{{}, Action::Run, {}, {}},
    ArgumentCase{{"--help"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"-h"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"-help"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"--version"}, Action::ShowVersion, {}, {}},
    ArgumentCase{{"--version", "--help"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"--help=yes"}, Action::Refuse, {}, "option '--help' takes no value"},
    // The skin file, and why one is refused.
    ArgumentCase{{"--config", "my skins/blue/Config.ini"}, Action::Run, "my skins/blue/Config.ini", {}},
    ArgumentCase{{"--config=my skins/blue/../blue/Config.ini"}, Action::Run, "my skins/blue/Config.ini", {}},
    ArgumentCase{{"-config", "my skins/blue/Config.ini"}, Action::Run, "my skins/blue/Config.ini", {}},
    ArgumentCase{{"--config", "nowhere/Config.ini"}, Action::Refuse, {}, "--config: no such file 'nowhere/Config.ini'"},
    ArgumentCase{{"--config", "my skins"}, Action::Refuse, {}, "--config: 'my skins' is a folder"},
    ArgumentCase{{"--config", "fifo"}, Action::Refuse, {}, "--config: 'fifo' is a FIFO"},
    ArgumentCase{{"-config", "/dev/null"}, Action::Refuse, {}, "-config: '/dev/null' is a device"},
    ArgumentCase{{"--config="}, Action::Refuse, {}, "--config: the file name is empty"},
    ArgumentCase{{"--config"}, Action::Refuse, {}, "option '--config' needs a FILE"},
    // Qt's own options are left to Qt, with one dash or two, with their values.
    ArgumentCase{{"-platform", "offscreen"}, Action::Run, {}, {}, "offscreen"},
    ArgumentCase{{"--platform", "minimal", "--display", ":7"}, Action::Run, {}, {}, "minimal", ":7"},
    ArgumentCase{{"-style", "fusion", "-style=fusion", "--stylesheet=a.qss", "-reverse", "-qwindowgeometry",
                  "100x100+0+0", "-geometry", "+5+5", "-name", "q", "-qwindowtitle", "t", "--nograb"},
                 Action::Run, {}, {}},
    ArgumentCase{{"-platform"}, Action::Refuse, {}, "option '-platform' needs a value"},
    ArgumentCase{{"--platform=offscreen"}, Action::Refuse, {}, "option '--platform' takes its value as the next"},
    ArgumentCase{{"-reverse=1"}, Action::Refuse, {}, "option '-reverse' takes no value"},
    // Anything else, named as typed, control characters escaped.
    ArgumentCase{{"--fullscreen"}, Action::Refuse, {}, "unknown option '--fullscreen'"},
    ArgumentCase{{"-fullscreen"}, Action::Refuse, {}, "unknown option '-fullscreen'"},
    ArgumentCase{{"--zoom=200"}, Action::Refuse, {}, "unknown option '--zoom'"},
    ArgumentCase{{"-x"}, Action::Refuse, {}, "unknown option '-x'"},
    ArgumentCase{{"--bad\nname\x1b[2J"}, Action::Refuse, {}, "unknown option '--bad\\nname\\x1b[2J'"},
    ArgumentCase{{"--config", "no\twhere\r"}, Action::Refuse, {}, "no such file 'no\\twhere\\r'"},
    ArgumentCase{{"Config.ini"}, Action::Refuse, {}, "unexpected argument 'Config.ini'"},
    ArgumentCase{{"--", "--help"}, Action::Refuse, {}, "unexpected argument '--help'"}));

// Builds a request by hand so that replyTo() can be tested without the parser. Fields not set here
// keep the defaults of StartRequest.
StartRequest requestFor(Action action, const QString& problem = {})
{
    StartRequest request;
    request.action = action;
    request.problem = problem;
    return request;
}

// This is a plain test and gets no temporary tree from the fixture of the same name. The
// parameterised cases are registered under the prefix "Cases/", so the two groups do not clash.
TEST(CommandLineTest, KeptGamesReplayAndVerify)
{
    struct Case {
        QStringList arguments;
        Action action;
        // The word "last" is passed on as it is: "game.txt" comes back as folder/game.txt, but
        // "last" stays "last".
        QString replayFile;  // as the request holds it, relative names taken against the folder
        // Rows without --speed expect 1, which is therefore the default the parser must supply.
        unsigned speed;
        // Unlike the replay file, these names come back as typed and are not joined to the folder.
        QStringList verifyFiles;
        QString problem;
    };
    // Serves as a base for building paths. The test creates no game files in it, yet the replay
    // rows expect Run, so a missing game is not the parser's to refuse, unlike a missing skin.
    const QString folder = QDir::tempPath();
    // The order of arguments matters in some rows and not in others. --speed may stand before
    // -replay, so whether the two go together cannot depend on which came first. After "--" a name
    // such as "-odd.txt" is a file to verify, and --help is answered even though the --verify
    // after it has no file.
    const std::vector<Case> cases{
        {{"--replay", "game.txt"}, Action::Run, folder + "/game.txt", 1, {}, {}},
        {{"--replay=last", "--speed", "8"}, Action::Run, "last", 8, {}, {}},
        {{"--speed=4", "-replay", "/a/b.txt", "-platform", "xcb"}, Action::Run, "/a/b.txt", 4, {}, {}},
        {{"--verify", "a.txt", "b.txt"}, Action::Verify, {}, 1, {"a.txt", "b.txt"}, {}},
        {{"-verify", "--", "-odd.txt"}, Action::Verify, {}, 1, {"-odd.txt"}, {}},
        {{"--verify"}, Action::Refuse, {}, 1, {}, "option '--verify' needs a FILE"},
        {{"--verify", "a.txt", "--speed", "2"}, Action::Refuse, {}, 1, {}, "--verify takes only the files"},
        {{"--verify=a.txt"}, Action::Refuse, {}, 1, {}, "takes its files as the arguments after it"},
        {{"--replay"}, Action::Refuse, {}, 1, {}, "option '--replay' needs a FILE"},
        {{"--replay="}, Action::Refuse, {}, 1, {}, "--replay: the file name is empty"},
        {{"--speed", "2"}, Action::Refuse, {}, 1, {}, "--speed goes with --replay"},
        {{"--replay", "last", "--speed", "3"}, Action::Refuse, {}, 1, {}, "--speed: '3' is not 1, 2, 4 or 8"},
        {{"--replay", "last", "--speed", "\x1b[2J"}, Action::Refuse, {}, 1, {}, "'\\x1b[2J'"},
        {{"--help", "--verify"}, Action::ShowHelp, {}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        const StartRequest r = parseCommandLine(QStringList{QStringLiteral("quibbler-sim")} + c.arguments, folder);
        // The rows share one test, so the joined arguments go into the messages to tell which row
        // failed.
        const std::string args = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.action, c.action) << args << ": " << r.problem.toStdString();
        if (c.action == Action::Refuse) {
            EXPECT_TRUE(r.problem.contains(c.problem)) << args << ": " << r.problem.toStdString();
            EXPECT_FALSE(hasControlCharacter(r.problem)) << args;
            // A refused request is judged by its problem alone; what its other fields hold is left
            // open. Run, Verify and ShowHelp rows go on to the checks below.
            continue;
        }
        EXPECT_EQ(r.replayFile, c.replayFile) << args;
        EXPECT_EQ(r.speed, c.speed) << args;
        EXPECT_EQ(r.verifyFiles, c.verifyFiles) << args;
    }
    EXPECT_TRUE(replyTo(requestFor(Action::ShowHelp)).standardOutput.contains(QStringLiteral("--verify FILE...")));
}

// replyTo() hands back both output texts and the exit code as data, so the test can check what
// would be printed and which status would be returned without starting a process.
TEST(CommandLineReply, HelpAndVersionPrintAndSucceedAndAProblemIsOneLineWithStatusTwo)
{
    const StartReply help = replyTo(requestFor(Action::ShowHelp));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.startsWith(QStringLiteral("Usage: quibbler-sim")));
    EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("--config FILE")));
    EXPECT_TRUE(help.standardError.isEmpty());

    const StartReply version = replyTo(requestFor(Action::ShowVersion));
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput.count(QLatin1Char('\n')), 1);
    // Pins the major number and leaves the rest free, so a new minor version does not break the
    // test.
    EXPECT_TRUE(version.standardOutput.contains(QStringLiteral("Simulator 5.")));

    // The problem is passed in without the program's name or a newline; replyTo() has to add both,
    // and the count below allows exactly one newline.
    const StartReply refused = replyTo(requestFor(Action::Refuse, QStringLiteral("unknown option 'x'")));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.standardOutput.isEmpty());
    EXPECT_TRUE(refused.standardError.startsWith(QStringLiteral("quibbler-sim: unknown option 'x'")));
    EXPECT_EQ(refused.standardError.count(QLatin1Char('\n')), 1);
}

// A folder tree with skins where a case puts them: the working directory (home), a
// folder that holds the executable by itself (one-folder install) and a system install.
// Every case runs in home, which holds a Config.ini of another program's: the working
// directory never takes part.
struct DataFolderCase {
    // Becomes part of the test's name, so it may hold just letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    std::vector<const char*> skins;   // folders holding a Config.ini file, besides home
    // Null when the case has none. Otherwise it is the parent folder in which a directory called
    // Config.ini is made.
    const char* notAFile;             // a folder named Config.ini, or none
    const char* executableDir;
    const char* expectedConfig;       // relative to the tree
};

// The fixture changes the working directory of the whole process, so cases must not run side by
// side in threads. Paths in the table are relative to root.
class DataFolderTest : public ::testing::TestWithParam<DataFolderCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"home", "portable", "prefix/bin", "prefix/share/quibbler-sim"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        putFile(QStringLiteral("home/Config.ini"), "[General]\nlanguage=en\n");
        // Read before the switch to home, since afterwards the old folder could no longer be asked
        // for.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(path("home")));
    }
    // Runs before the fixture's members are destroyed, so the process has left the tree by the
    // time QTemporaryDir deletes it.
    void TearDown() override { QDir::setCurrent(previous); }
    // The folder must already exist, because opening a file does not create one. Without a text
    // the file is left empty, which is enough where just its presence counts.
    void putFile(const QString& relative, const char* text = "")
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Cleaned so that the expected and the found paths can be compared as plain strings.
    QString path(const QString& relative) const { return QDir::cleanPath(root.filePath(relative)); }
    QString path(const char* relative) const { return path(QString::fromLatin1(relative)); }
    QTemporaryDir root;
    QString previous;
};

TEST_P(DataFolderTest, FindsTheProgramsOwnSkinAndNeverTheWorkingDirectorys)
{
    const DataFolderCase& c = GetParam();
    for (const char* folder : c.skins)
        putFile(QString::fromLatin1(folder) + QStringLiteral("/Config.ini"));
    if (c.notAFile) {
        // mkpath() makes Config.ini itself a directory. A search that merely asked whether the
        // name exists would stop at prefix/bin, while the row expects the regular file in
        // prefix/share/quibbler-sim.
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(c.notAFile) + QStringLiteral("/Config.ini")));
    }
    // The executable's folder is an argument, so one test binary can play both kinds of install.
    // From prefix/bin the system skin lies at ../share/quibbler-sim.
    const DataFolder found = findDataFolder(path(c.executableDir));
    EXPECT_EQ(found.configPath, path(c.expectedConfig));
    EXPECT_EQ(found.folder, QFileInfo(path(c.expectedConfig)).path());
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderTest, ::testing::Values(
    DataFolderCase{"OneFolder", {"portable"}, nullptr, "portable", "portable/Config.ini"},
    DataFolderCase{"System", {"prefix/share/quibbler-sim"}, nullptr, "prefix/bin",
                   "prefix/share/quibbler-sim/Config.ini"},
    DataFolderCase{"BesideTheProgramFirst", {"prefix/bin", "prefix/share/quibbler-sim"}, nullptr, "prefix/bin",
                   "prefix/bin/Config.ini"},
    DataFolderCase{"AFolderNamedConfigIniIsNoSkin", {"prefix/share/quibbler-sim"}, "prefix/bin", "prefix/bin",
                   "prefix/share/quibbler-sim/Config.ini"},
    // No skin anywhere: the one beside the executable is named, and its loader says it is missing.
    DataFolderCase{"NoneButTheWorkingDirectorys", {}, nullptr, "prefix/bin", "prefix/bin/Config.ini"}),
    [](const ::testing::TestParamInfo<DataFolderCase>& info) { return std::string(info.param.name); });

// Neither file nor folder is created here, so the path has to be cleaned by its text:
// "home/../portable/blue.ini" becomes "portable/blue.ini". Resolving it on the disk would find
// nothing.
TEST(DataFolder, ASkinFileNamedOnTheCommandLineBringsItsFolder)
{
    const QTemporaryDir root;
    const DataFolder named = dataFolderOf(root.filePath(QStringLiteral("home/../portable/blue.ini")));
    EXPECT_EQ(named.folder, root.filePath(QStringLiteral("portable")));
    EXPECT_EQ(named.configPath, root.filePath(QStringLiteral("portable/blue.ini")));
}


// Whether a display can be opened before the application object tries, with the X and
// Wayland connections faked: the displays and sockets that answer are listed.
struct DisplayCase {
    const char* name;
    // An empty value here, or in displayOption, stands for an option that was not given.
    QString platformOption;
    QString displayOption;
    std::vector<std::pair<QString, QString>> environment;
    QStringList answeringX;        // X displays that open
    QStringList answeringWayland;  // Wayland sockets that connect
    QString problem;               // a part of the problem; empty: none
};

class DisplayCheckTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, SaysWhyNoDisplayCanBeOpened)
{
    const DisplayCase& c = GetParam();
    // Starts out empty rather than as a copy of the system's environment, so a DISPLAY set on the
    // machine running the tests cannot change a result.
    QProcessEnvironment environment;
    for (const auto& [name, value] : c.environment)
        environment.insert(name, value);
    // The connectors look names up in the row's lists, so no X server or compositor is needed.
    // They hold the row by reference, which works because the parameter outlives the test body.
    const DisplayConnectors fakes{[&c](const QString& display) { return c.answeringX.contains(display); },
                                  [&c](const QString& socket) { return c.answeringWayland.contains(socket); }};
    const QString problem = displayProblem(c.platformOption, c.displayOption, environment, fakes);
    if (c.problem.isEmpty()) {
        EXPECT_EQ(problem, QString());
    } else {
        EXPECT_TRUE(problem.startsWith(QStringLiteral("there is no display to open: "))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(c.problem)) << problem.toStdString();
        EXPECT_FALSE(problem.contains(QLatin1Char('\n')));
    }
}

// NoDisplayNamed lists ":0" as answering and still expects a problem, so no default display may be
// tried. Platforms in "xcb;wayland" are tried in turn, and one that opens is enough. In
// NeitherXNorWayland the unset WAYLAND_DISPLAY falls back to "wayland-0" under /run/u; as
// "wayland-1" is the socket that answers, both failures are reported. Text after a colon, as in
// "xcb:nograb", belongs to the platform's options and must not hide its name.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayCheckTest, ::testing::Values(
    DisplayCase{"NoDisplayNamed", {}, {}, {}, {":0"}, {}, "DISPLAY is not set"},
    DisplayCase{"DisplayThatDoesNotOpen", {}, {}, {{"DISPLAY", ":5"}}, {":0"}, {}, "X display ':5' cannot be opened"},
    DisplayCase{"DisplayThatOpens", {}, {}, {{"DISPLAY", ":5"}}, {":5"}, {}, {}},
    DisplayCase{"DisplayOptionWins", {}, ":6", {{"DISPLAY", ":5"}}, {":6"}, {}, {}},
    DisplayCase{"DisplayOptionThatDoesNotOpen", {}, ":6", {{"DISPLAY", ":5"}}, {":5"}, {}, "':6' cannot be opened"},
    DisplayCase{"OffscreenNeedsNone", {}, {}, {{"QT_QPA_PLATFORM", "offscreen"}}, {}, {}, {}},
    DisplayCase{"PlatformOptionWinsOverTheEnvironment", "minimal", {}, {{"QT_QPA_PLATFORM", "xcb"}}, {}, {}, {}},
    DisplayCase{"PlatformOptionXcbWithoutDisplay", "xcb", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, {}, {},
                "DISPLAY is not set"},
    DisplayCase{"XcbWithItsOptions", {}, {}, {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, {}, {},
                "':1' cannot be opened"},
    DisplayCase{"WaylandWhenXIsNotThere", {}, {},
                {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/u"}},
                {}, {"/run/u/wayland-1"}, {}},
    DisplayCase{"NeitherXNorWayland", {}, {},
                {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"XDG_RUNTIME_DIR", "/run/u"}}, {}, {"/run/u/wayland-1"},
                "(DISPLAY is not set); no Wayland compositor answers at '/run/u/wayland-0'"},
    DisplayCase{"WaylandSocketByPath", {}, {}, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "/tmp/w"}}, {},
                {"/tmp/w"}, {}},
    DisplayCase{"WaylandWithoutRuntimeFolder", "wayland-egl", {}, {}, {}, {}, "XDG_RUNTIME_DIR is not set"},
    DisplayCase{"AnotherPlatformIsLeftToQt", {}, {}, {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

} // namespace

// The command line and the choice of the folder in use, against real folders.

#include "shell/CommandLine.h"
#include "shell/DataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace quibbler;
using Action = StartRequest::Action;

namespace {

struct ArgumentCase {
    QStringList arguments;  // after the program's name
    Action action;
    QString configFile;     // relative to the working directory; checked when Run
    QString problem;        // a part of the one-line problem; checked when Refuse
};

class CommandLineTest : public ::testing::TestWithParam<ArgumentCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("my skins/blue")));
        QFile skin(dir.filePath(QStringLiteral("my skins/blue/Config.ini")));
        ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
};

TEST_P(CommandLineTest, ReadsTheRequest)
{
    const ArgumentCase& c = GetParam();
    const StartRequest request = parseCommandLine(QStringList{QStringLiteral("quibbler-sim")} + c.arguments, dir.path());
    EXPECT_EQ(request.action, c.action);
    if (c.action == Action::Run) {
        EXPECT_EQ(request.configFile, c.configFile.isEmpty() ? QString() : dir.filePath(c.configFile));
    }
    if (c.action == Action::Refuse) {
        EXPECT_TRUE(request.problem.contains(c.problem)) << request.problem.toStdString();
        EXPECT_FALSE(request.problem.contains(QLatin1Char('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::Values(
    ArgumentCase{{}, Action::Run, {}, {}},
    ArgumentCase{{"--help"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"-h"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"--version"}, Action::ShowVersion, {}, {}},
    ArgumentCase{{"--version", "--help"}, Action::ShowHelp, {}, {}},
    ArgumentCase{{"--config", "my skins/blue/Config.ini"}, Action::Run, "my skins/blue/Config.ini", {}},
    ArgumentCase{{"--config=my skins/blue/../blue/Config.ini"}, Action::Run, "my skins/blue/Config.ini", {}},
    ArgumentCase{{"--config", "nowhere/Config.ini"}, Action::Refuse, {}, "nowhere/Config.ini"},
    ArgumentCase{{"--config", "my skins"}, Action::Refuse, {}, "my skins"},
    ArgumentCase{{"--config"}, Action::Refuse, {}, "--config"},
    ArgumentCase{{"--fullscreen"}, Action::Refuse, {}, "unknown option '--fullscreen'"},
    ArgumentCase{{"-x"}, Action::Refuse, {}, "unknown option '-x'"},
    ArgumentCase{{"Config.ini"}, Action::Refuse, {}, "Config.ini"}));

TEST(CommandLineReply, HelpAndVersionPrintAndSucceedAndAProblemIsOneLineWithStatusTwo)
{
    const StartReply help = replyTo({Action::ShowHelp, {}, {}});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.startsWith(QStringLiteral("Usage: quibbler-sim")));
    EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("--config FILE")));
    EXPECT_TRUE(help.standardError.isEmpty());

    const StartReply version = replyTo({Action::ShowVersion, {}, {}});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(version.standardOutput.contains(QStringLiteral("Simulator 5.")));

    const StartReply refused = replyTo({Action::Refuse, {}, QStringLiteral("unknown option 'x'")});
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
    const char* name;
    std::vector<const char*> skins;   // folders holding a Config.ini file, besides home
    const char* notAFile;             // a folder named Config.ini, or none
    const char* executableDir;
    const char* expectedConfig;       // relative to the tree
};

class DataFolderTest : public ::testing::TestWithParam<DataFolderCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"home", "portable", "prefix/bin", "prefix/share/quibbler-sim"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        putFile(QStringLiteral("home/Config.ini"), "[General]\nlanguage=en\n");
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(path("home")));
    }
    void TearDown() override { QDir::setCurrent(previous); }
    void putFile(const QString& relative, const char* text = "")
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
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
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(c.notAFile) + QStringLiteral("/Config.ini")));
    }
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

TEST(DataFolder, ASkinFileNamedOnTheCommandLineBringsItsFolder)
{
    const QTemporaryDir root;
    const DataFolder named = dataFolderOf(root.filePath(QStringLiteral("home/../portable/blue.ini")));
    EXPECT_EQ(named.folder, root.filePath(QStringLiteral("portable")));
    EXPECT_EQ(named.configPath, root.filePath(QStringLiteral("portable/blue.ini")));
}

} // namespace

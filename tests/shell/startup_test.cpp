// The command line and the choice of the folder in use, against real folders.

#include "shell/CommandLine.h"
#include "shell/DataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// A folder tree with skins where a case puts them: the working directory, a folder
// that holds the executable by itself (one-folder install) and a system install.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"home", "portable", "prefix/bin", "prefix/share/quibbler-sim"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
    }
    void putSkin(const QString& folder)
    {
        QFile skin(path(folder + QStringLiteral("/Config.ini")));
        ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    }
    QString path(const QString& relative) const { return root.filePath(relative); }
    QTemporaryDir root;
};

TEST_F(DataFolderTest, AConfigInTheWorkingDirectoryWinsOverTheProgramsOwn)
{
    putSkin(QStringLiteral("home"));
    putSkin(QStringLiteral("portable"));
    putSkin(QStringLiteral("prefix/share/quibbler-sim"));
    EXPECT_EQ(findDataFolder(path("home"), path("portable")).folder, path("home"));
    EXPECT_EQ(findDataFolder(path("home"), path("prefix/bin")).configPath, path("home/Config.ini"));
}

TEST_F(DataFolderTest, WithoutOneThereTheFolderBesideTheExecutableThenTheInstalledDataFolder)
{
    putSkin(QStringLiteral("portable"));
    putSkin(QStringLiteral("prefix/share/quibbler-sim"));
    EXPECT_EQ(findDataFolder(path("home"), path("portable")).folder, path("portable"));
    const DataFolder installed = findDataFolder(path("home"), path("prefix/bin"));
    EXPECT_EQ(installed.folder, path("prefix/share/quibbler-sim"));
    EXPECT_EQ(installed.configPath, path("prefix/share/quibbler-sim/Config.ini"));
}

TEST_F(DataFolderTest, NoSkinAnywhereNamesTheOneBesideTheExecutable)
{
    EXPECT_EQ(findDataFolder(path("home"), path("prefix/bin")).configPath, path("prefix/bin/Config.ini"));
}

TEST_F(DataFolderTest, AFolderNamedConfigIniIsNoSkin)
{
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home/Config.ini")));
    putSkin(QStringLiteral("portable"));
    EXPECT_EQ(findDataFolder(path("home"), path("portable")).folder, path("portable"));
}

TEST_F(DataFolderTest, ASkinFileNamedOnTheCommandLineBringsItsFolder)
{
    const DataFolder named = dataFolderOf(path("home/../portable/blue.ini"));
    EXPECT_EQ(named.folder, path("portable"));
    EXPECT_EQ(named.configPath, path("portable/blue.ini"));
}

} // namespace

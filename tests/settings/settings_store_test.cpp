// The settings store's reading and writing rules, against a real store file.

#include "settings/SettingsStore.h"
#include "settings/settings_sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <climits>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace quibbler {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    test::SettingsSandbox sandbox;
    SettingsStore store;
};

// How a value stored as one line of the file reads. Lines are what a text editor
// (or, for the "@" forms, Qt's own non-text values) would leave there.
struct ReadCase {
    const char* line;      // nullptr: the value is missing
    std::int32_t integer;  // readInteger with the fallback 7
    bool withTrue;         // readBool with the fallback true
    bool withFalse;        // readBool with the fallback false
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << (c.line != nullptr ? c.line : "(missing)");
}

class SettingsReadTest : public SettingsStoreTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsTheTextOrTheFallback)
{
    const ReadCase& c = GetParam();
    QByteArray content = "[General]\nOther=5\n";
    if (c.line != nullptr)
        content += QByteArray("V=") + c.line + "\n";
    sandbox.writeByHand(content);

    EXPECT_EQ(store.readInteger("V", 7), c.integer);
    EXPECT_EQ(store.readBool("V", true), c.withTrue);
    EXPECT_EQ(store.readBool("V", false), c.withFalse);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsReadTest,
    ::testing::Values(
        ReadCase{nullptr, 7, true, false},
        ReadCase{"39", 39, true, true},
        ReadCase{"-1", -1, true, true},
        ReadCase{"0", 0, false, false},
        ReadCase{"1", 1, true, true},
        ReadCase{"2", 2, true, true},               // any non-zero number is true
        ReadCase{"yes", 7, true, false},            // a word is no number
        ReadCase{"", 7, true, false},
        ReadCase{"$10", 16, true, true},            // the program's integer rule reads hex
        ReadCase{"+5", 5, true, true},
        ReadCase{"\"  39\"", 39, true, true},       // leading blanks are allowed
        ReadCase{"\"39 \"", 7, true, false},        // nothing may follow the digits
        ReadCase{"39 apples", 7, true, false},
        ReadCase{"2147483647", INT32_MAX, true, true},
        ReadCase{"-2147483648", INT32_MIN, true, true},
        ReadCase{"2147483648", 7, true, false},     // out of range
        ReadCase{"99999999999999999999", 7, true, false},
        ReadCase{"@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x27)", 39, true, true}, // a number, not text
        ReadCase{"@ByteArray(12)", 12, true, true},
        ReadCase{"1, 2", 7, true, false},           // a list
        ReadCase{"@Invalid()", 7, true, false},
        // The words Qt itself writes for a Boolean, in any letter case; no integer.
        ReadCase{"true", 7, true, true},
        ReadCase{"false", 7, false, false},
        ReadCase{"TRUE", 7, true, true},
        ReadCase{"False", 7, false, false},
        ReadCase{"\"false \"", 7, true, false}));  // nothing may follow the word

struct WriteCase {
    enum { Integer, Boolean } kind;
    std::int32_t value;
    const char* line;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << (c.kind == WriteCase::Integer ? "integer " : "Boolean ") << c.value;
}

class SettingsWriteTest : public SettingsStoreTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SettingsWriteTest, StoresDecimalTextAtOnce)
{
    const WriteCase& c = GetParam();
    if (c.kind == WriteCase::Integer)
        store.writeInteger("V", c.value);
    else
        store.writeBool("V", c.value != 0);

    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    // On disk as soon as the call returns, in the [General] section.
    EXPECT_EQ(sandbox.content(), QByteArray("[General]\nV=") + c.line + "\n");
    EXPECT_EQ(SettingsStore().readInteger("V", 7), c.kind == WriteCase::Integer ? c.value : c.value != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsWriteTest,
    ::testing::Values(WriteCase{WriteCase::Integer, 39, "39"},
                      WriteCase{WriteCase::Integer, 0, "0"},
                      WriteCase{WriteCase::Integer, -1, "-1"},
                      WriteCase{WriteCase::Integer, INT32_MIN, "-2147483648"},
                      WriteCase{WriteCase::Integer, INT32_MAX, "2147483647"},
                      WriteCase{WriteCase::Boolean, 1, "1"},
                      WriteCase{WriteCase::Boolean, 0, "0"})); // false is stored, not removed

TEST_F(SettingsStoreTest, LivesUnderTheCompanyAndProgramName)
{
    EXPECT_EQ(QDir::cleanPath(store.location()), QDir::cleanPath(sandbox.file()));
}

TEST_F(SettingsStoreTest, SeesAValueEditedByAnotherWriter)
{
    store.writeInteger("Key1", 2);
    ASSERT_EQ(store.readInteger("Key1", 0), 2);

    sandbox.writeByHand("[General]\nKey1=44\n");
    EXPECT_EQ(store.readInteger("Key1", 0), 44);

    // The next write keeps the other writer's values beside its own.
    store.writeInteger("Key2", 3);
    EXPECT_EQ(sandbox.content(), "[General]\nKey1=44\nKey2=3\n");
}

TEST_F(SettingsStoreTest, ReplacesAValueOfTheSameName)
{
    store.writeBool("FullscreenMode", true);
    store.writeBool("FullscreenMode", false);
    EXPECT_FALSE(store.readBool("FullscreenMode", true));
    EXPECT_EQ(sandbox.content(), "[General]\nFullscreenMode=0\n");
}

TEST_F(SettingsStoreTest, DamagedFileReadsAsDefaultsAndIsReplacedByTheNextWrite)
{
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    sandbox.writeByHand(garbage);

    EXPECT_EQ(store.readInteger("HiScore1", 0), 0);
    EXPECT_EQ(store.status(), SettingsStatus::Damaged);
    EXPECT_TRUE(store.readBool("SplashScreen", true));

    store.writeInteger("HiScore1", 120);
    EXPECT_EQ(sandbox.content(), "[General]\nHiScore1=120\n");
    EXPECT_EQ(SettingsStore().readInteger("HiScore1", 0), 120);
}

TEST_F(SettingsStoreTest, WriteThatCannotBeStoredIsReportedAndLaterWritesRecover)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(sandbox.file()));

    store.writeInteger("HiScore2", 50);
    EXPECT_EQ(store.status(), SettingsStatus::NotStored);
    EXPECT_EQ(store.readInteger("SoundMode", -1), -1);

    ASSERT_TRUE(QDir(sandbox.file()).removeRecursively());
    store.writeInteger("HiScore2", 60);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_EQ(SettingsStore().readInteger("HiScore2", 0), 60);
}

TEST_F(SettingsStoreTest, SeveralValuesGoInOneWrite)
{
    const auto inode = [this] {
        struct stat info {};
        return ::stat(sandbox.file().toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
    };
    sandbox.writeByHand("[General]\nKey1=2\nKey5=40\n");
    const std::array<NamedInteger, 3> values{{{"Key1", 2}, {"Key2", 3}, {"Key5", 41}}};
    store.writeIntegers(values);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_EQ(sandbox.content(), "[General]\nKey1=2\nKey5=41\nKey2=3\n");

    // Every value held already: the file is not written again.
    const auto before = inode();
    store.writeIntegers(values);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_EQ(inode(), before);

    // Where nothing can be written, the lot fails once.
    ASSERT_TRUE(QFile::remove(sandbox.file()));
    ASSERT_TRUE(QDir().mkpath(sandbox.file()));
    int failures = 0;
    store.setFailureListener([&failures](const QString&) { ++failures; });
    store.writeIntegers(values);
    EXPECT_EQ(store.status(), SettingsStatus::NotStored);
    EXPECT_EQ(failures, 1);
}

// Values a hand edit may leave in the file, each read by Qt as some type; a write of
// another value must leave every one of them reading as it did.
class SettingsRewriteTest : public SettingsStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsRewriteTest, KeepsEveryOtherValueAsQtReadsIt)
{
    sandbox.writeByHand(QByteArray("[General]\nKey1=11\n") + GetParam() + "\n[Other]\nname=x\n");
    const auto snapshot = [] {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"),
                           QStringLiteral("Larkspur50"));
        settings.setFallbacksEnabled(false);
        QVariantMap values;
        for (const QString& key : settings.allKeys())
            values[key] = settings.value(key);
        return values;
    };
    QVariantMap before = snapshot();

    store.writeInteger("HiScore1", 120);
    ASSERT_EQ(store.status(), SettingsStatus::Ok);
    before[QStringLiteral("HiScore1")] = QStringLiteral("120");
    const QVariantMap after = snapshot();
    ASSERT_EQ(after.keys(), before.keys()) << sandbox.content().toStdString();
    for (const QString& key : before.keys()) {
        // Numbers come back as their text; everything else as it was.
        const QVariant& was = before[key];
        const bool number = was.metaType() == QMetaType::fromType<int>() || was.metaType() == QMetaType::fromType<bool>();
        EXPECT_EQ(after[key], number ? QVariant(was.toString()) : was)
            << key.toStdString() << " in " << sandbox.content().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandEdits, SettingsRewriteTest,
    ::testing::Values(R"(Plain=some words)", R"(Quoted="  blanks around  ")", R"(Punctuation="a;b=c,d")",
                      R"(Escapes=tab\there\nline \"quote\" back\\slash \x1f1)",
                      "Unicode=\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", R"(At=@@not a form)",
                      R"(List=1, 2, three)", R"(Mixed=@ByteArray(x), plain)", R"(Empty=)", R"(Nothing=@Invalid())", R"(Bytes=@ByteArray(a\0b))",
                      R"(Number=@Variant(\0\0\0\x2\0\0\0\x27))", R"(Shape=@Rect(1 2 3 4))",
                      R"(Area=@Size(5 6))", R"(Spot=@Point(-7 8))", R"(Odd%20key%U00e9=1)", R"(a\b=nested)",
                      // Keys Qt's reader takes for the key "/" (which no name can ask for).
                      R"(/=slash)", R"(\=escaped slash)", R"(//=1, 2)"));

TEST_F(SettingsStoreTest, HighScoreNeverGoesBelowWhatTheStoreHolds)
{
    store.writeHighScore(setting::HiScore2, 30);
    EXPECT_EQ(SettingsStore().readInteger("HiScore2", -1), 30);

    // Another copy of the program stores a greater score meanwhile.
    SettingsStore().writeHighScore(setting::HiScore2, 160);
    store.writeHighScore(setting::HiScore2, 40);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_EQ(SettingsStore().readInteger("HiScore2", -1), 160);

    store.writeHighScore(setting::HiScore2, 170);
    EXPECT_EQ(SettingsStore().readInteger("HiScore2", -1), 170);
    // The reset command lowers it on purpose.
    store.writeInteger("HiScore2", 0);
    EXPECT_EQ(SettingsStore().readInteger("HiScore2", -1), 0);

    sandbox.writeByHand("[General]\nHiScore2=lots\n");
    store.writeHighScore(setting::HiScore2, 10);
    EXPECT_EQ(SettingsStore().readInteger("HiScore2", -1), 10);
}

// A stored number that no game can make (the face shows four digits) is no high score:
// the next game's end replaces it, and one the face can show stays.
TEST_F(SettingsStoreTest, HighScoreOutsideWhatTheFaceShowsIsReplaced)
{
    const struct {
        const char* stored;
        const char* after;  // once a game ended with 50
    } cases[] = {{"2147483647", "50"}, {"10000", "50"}, {"-500", "50"}, {"-1", "50"}, {"9999", "9999"},
                 {"50", "50"}, {"49", "50"}};
    for (const auto& c : cases) {
        sandbox.writeByHand(QByteArray("[General]\nHiScore1=") + c.stored + "\n");
        store.writeHighScore(setting::HiScore1, 50);
        EXPECT_EQ(store.status(), SettingsStatus::Ok);
        EXPECT_EQ(sandbox.content(), QByteArray("[General]\nHiScore1=") + c.after + "\n") << c.stored;
    }
}

// A write cut short, as on a full disk: the process may write only so many bytes to
// any file (its lock, the new copy), and the write after that fails.
class ShortWriteTest : public SettingsStoreTest, public ::testing::WithParamInterface<rlim_t> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    }
    void TearDown() override
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    void limitFileSize(rlim_t bytes)
    {
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void liftLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_P(ShortWriteTest, LeavesTheFileAsItWasAndTellsWhy)
{
    const QByteArray old = "[General]\nFullscreenMode=0\nHiScore1=4321\nHiScore2=1234\nKey1=11\nKey2=12\n"
                           "Key3=13\nKey4=39\nKey5=40\nSoundMode=2\nSplashScreen=0\n";
    sandbox.writeByHand(old);
    std::vector<QString> told;
    store.setFailureListener([&told](const QString& reason) { told.push_back(reason); });

    limitFileSize(GetParam());
    store.writeBool("FullscreenMode", true);
    store.writeHighScore(setting::HiScore1, 5000);
    liftLimit();

    EXPECT_EQ(store.status(), SettingsStatus::NotStored);
    EXPECT_EQ(sandbox.content(), old);
    ASSERT_EQ(told.size(), 2U);
    EXPECT_FALSE(told.front().isEmpty());
    EXPECT_EQ(QDir(sandbox.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Larkspur50.conf"});
    EXPECT_EQ(store.readInteger("HiScore1", -1), 4321);

    store.writeBool("FullscreenMode", true);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_TRUE(SettingsStore().readBool("FullscreenMode", false));
    EXPECT_EQ(told.size(), 2U);
}

// No byte at all (a full disk), less than the lock file needs, enough for the lock but
// not for the new copy.
INSTANTIATE_TEST_SUITE_P(Limits, ShortWriteTest, ::testing::Values(rlim_t{0}, rlim_t{4}, rlim_t{100}));

TEST_F(SettingsStoreTest, ReasonGivenForAFolderInTheFilesPlace)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.file()));
    QString told;
    store.setFailureListener([&told](const QString& reason) { told = reason; });
    store.writeInteger("SoundMode", 2);
    EXPECT_EQ(store.status(), SettingsStatus::NotStored);
    EXPECT_TRUE(told.contains(QLatin1String("folder"))) << told.toStdString();
    EXPECT_TRUE(QFileInfo(sandbox.file()).isDir());
}

TEST_F(SettingsStoreTest, ClosedStoreReadsDefaultsAndStoresNothing)
{
    store.writeInteger("SoundMode", 1);
    store.close();

    EXPECT_EQ(store.readInteger("SoundMode", -1), -1);
    EXPECT_EQ(store.status(), SettingsStatus::Closed);
    store.writeInteger("SoundMode", 2);
    EXPECT_EQ(store.status(), SettingsStatus::Closed);
    EXPECT_EQ(SettingsStore().readInteger("SoundMode", -1), 1);
}

} // namespace
} // namespace quibbler

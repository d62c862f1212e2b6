// The settings store's reading and writing rules, against a real store file.

#include "shell/SettingsStore.h"
#include "settings_sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

#include <climits>
#include <ostream>
#include <string>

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
        ReadCase{"@Invalid()", 7, true, false}));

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

// Settings files no version of the program writes: garbage, negative high scores, key
// choices that name no key, one key for several functions, a pipe in the file's place.
// Each comes to a clear outcome at start-up: the default, what the file still holds,
// or a display that shows nothing; never a crash or a wait.

#include "settings/StoredHighScores.h"
#include "keys/ButtonHints.h"
#include "keys/KeyBindings.h"
#include "keys/KeyChoiceTable.h"
#include "settings/settings_sandbox.h"
#include "settings/SettingsFileCheck.h"
#include "settings/SettingsStore.h"
#include "support/DeviceRig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <climits>
#include <future>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibbler {
namespace {

using Five = std::array<std::int32_t, kBindingCount>;
constexpr Five kDefaultKeys{2, 3, 4, 39, 40};

// The ten values as start-up reads them, with their defaults.
struct TenValues {
    bool fullscreen = true;
    bool splash = true;
    std::int32_t soundMode = -1;
    Five keys = kDefaultKeys;
    std::int32_t hiScore1 = 0;
    std::int32_t hiScore2 = 0;
    friend bool operator==(const TenValues&, const TenValues&) = default;
};

void PrintTo(const TenValues& v, std::ostream* out)
{
    *out << "fullscreen " << v.fullscreen << ", splash " << v.splash << ", sound " << v.soundMode << ", keys";
    for (const auto k : v.keys)
        *out << ' ' << k;
    *out << ", high scores " << v.hiScore1 << ' ' << v.hiScore2;
}

TenValues readAll(SettingsStore& store)
{
    TenValues v;
    v.fullscreen = store.readBool("FullscreenMode", true);
    v.splash = store.readBool("SplashScreen", true);
    v.soundMode = store.readInteger("SoundMode", -1);
    for (int n = 1; n <= kBindingCount; ++n)
        v.keys[static_cast<std::size_t>(n - 1)] =
            store.readInteger(keySettingName(n), kDefaultChoices[static_cast<std::size_t>(n)]);
    v.hiScore1 = store.readInteger("HiScore1", 0);
    v.hiScore2 = store.readInteger("HiScore2", 0);
    return v;
}

Five choicesOf(const KeyBindings& bindings)
{
    Five choices{};
    for (int n = 1; n <= kBindingCount; ++n)
        choices[static_cast<std::size_t>(n - 1)] = bindings[n].choice;
    return choices;
}

QByteArray noise(int bytes)
{
    std::mt19937 random(19700101);
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>(random() & 0xFF));
    return out;
}

QByteArray manySections()
{
    QByteArray out;
    for (int i = 0; i < 5000; ++i)
        out += "[Section" + QByteArray::number(i) + "]\nKey1=44\nHiScore1=" + QByteArray::number(i) + "\n";
    return out;
}

class HostileSettings : public ::testing::Test {
protected:
    test::SettingsSandbox sandbox;
};

struct GarbageCase {
    const char* name;
    QByteArray content;
};

void PrintTo(const GarbageCase& c, std::ostream* out)
{
    *out << c.name;
}

class GarbageSettings : public HostileSettings, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageSettings, EveryValueTakesItsDefaultAndStartUpRepairsTheKeys)
{
    sandbox.writeByHand(GetParam().content);
    SettingsStore store;
    EXPECT_EQ(readAll(store), TenValues{});

    EXPECT_EQ(choicesOf(loadKeyBindings(store)), kDefaultKeys);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    SettingsStore later;
    EXPECT_EQ(readAll(later), TenValues{});
    EXPECT_TRUE(sandbox.content().contains("Key5=40"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, GarbageSettings,
    ::testing::Values(
        GarbageCase{"BinaryNoise", noise(64 * 1024)},
        GarbageCase{"NulBytes", QByteArray(4096, '\0')},
        GarbageCase{"OneLineOfAMegabyte", QByteArray(1 << 20, 'K')},
        GarbageCase{"ThousandsOfOtherSections", manySections()},
        // Every value here is one that no number rule reads, or not one value at all.
        GarbageCase{"TextsThatAreNoNumbers",
                    "[General]\nFullscreenMode=true\nSplashScreen=off\nSoundMode=1.0\nKey1=1e1\nKey2=\n"
                    "Key3=0b11\nKey4=\xd9\xa3\nKey5=44 keys\nHiScore1=1,000\nHiScore2=0x\n"}),
    [](const ::testing::TestParamInfo<GarbageCase>& info) { return std::string(info.param.name); });

TEST_F(HostileSettings, DamagedFileKeepsWhatCanStillBeRead)
{
    // A section header without its bracket: Qt reports the file as damaged, yet the
    // values around the bad line are read, and the next write keeps them.
    sandbox.writeByHand("[General\nHiScore1=120\nKey1=44\n");
    SettingsStore store;
    EXPECT_EQ(store.readInteger("HiScore1", 0), 120);
    EXPECT_EQ(store.status(), SettingsStatus::Damaged);

    EXPECT_EQ(choicesOf(loadKeyBindings(store)), (Five{44, 3, 4, 39, 40}));
    SettingsStore later;
    EXPECT_EQ(later.readInteger("HiScore1", 0), 120);
    EXPECT_EQ(later.status(), SettingsStatus::Ok);
}

// ---- High scores ------------------------------------------------------------------

struct HiScoreCase {
    const char* stored;
    std::int32_t read;
    const char* readyFace;  // the digits of Game A's ready face, blanks as spaces
};

void PrintTo(const HiScoreCase& c, std::ostream* out)
{
    *out << c.stored;
}

class StoredHiScore : public HostileSettings, public ::testing::WithParamInterface<HiScoreCase> {};

TEST_P(StoredHiScore, IsReadAsStoredAndShownOnlyWhenItCanBe)
{
    const HiScoreCase& c = GetParam();
    sandbox.writeByHand(QByteArray("[General]\nHiScore1=") + c.stored + "\n");
    SettingsStore store;
    test::DeviceRig rig;
    rig.s().HiScoreA = StoredHighScores(store).best(Game::A);  // as start-up reads it
    EXPECT_EQ(rig.s().HiScoreA, c.read);

    rig.switchOn();
    rig.device.enterMode(1);
    rig.device.Inp_game_a_down();
    EXPECT_EQ(rig.digits(), c.readyFace);
    EXPECT_EQ(rig.glyphIn(5), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredHiScore,
    ::testing::Values(HiScoreCase{"-5", 0, "   0"},  // no game makes it: no high score
                      HiScoreCase{"-500", 0, "   0"},
                      HiScoreCase{"-2147483648", 0, "   0"},
                      HiScoreCase{"2147483647", 0, "   0"},  // the display holds four digits
                      HiScoreCase{"10000", 0, "   0"},
                      HiScoreCase{"9999", 9999, "9999"},
                      HiScoreCase{"0", 0, "   0"},
                      HiScoreCase{"junk", 0, "   0"},
                      HiScoreCase{"-", 0, "   0"}));

TEST_F(HostileSettings, NegativeHighScoreIsReplacedByTheNextFinishedGame)
{
    sandbox.writeByHand("[General]\nHiScore2=-2147483648\n");
    SettingsStore store;
    test::DeviceRig rig;
    rig.s().HiScoreB = store.readInteger("HiScore2", 0);
    rig.switchOn();
    rig.device.enterMode(1);
    rig.press(&Device::Inp_game_b_down, &Device::Inp_game_b_up);
    // The hero stands still: three misses end the game within minutes of device time.
    for (int second = 0; second < 600 && rig.s().DeviceMode != mode::kGameOver; ++second)
        rig.advance(1000);
    ASSERT_EQ(rig.s().DeviceMode, mode::kGameOver);
    EXPECT_GE(rig.s().Score, 0);
    EXPECT_EQ(rig.s().HiScoreB, rig.s().Score);
    EXPECT_EQ(rig.settings.values.at("HiScore2"), rig.s().Score);
}

// ---- Key choices ------------------------------------------------------------------

struct KeyCase {
    const char* stored;  // "Key4", the Left function
    std::int32_t choice;
    const char* hint;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << '"' << c.stored << '"';
}

class StoredKeyChoice : public HostileSettings, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StoredKeyChoice, NamesAKeyOrIsReplacedByTheDefault)
{
    const KeyCase& c = GetParam();
    sandbox.writeByHand(QByteArray("[General]\nKey4=") + c.stored + "\n");
    SettingsStore store;
    const KeyBindings bindings = loadKeyBindings(store);

    EXPECT_EQ(bindings[4].choice, c.choice);
    EXPECT_EQ(bindings[4].code, keyChoice(c.choice)->code);
    EXPECT_EQ(UpdateButtonHints(bindings)[4].text, c.hint);
    EXPECT_EQ(SettingsStore().readInteger("Key4", -99), c.choice);  // the store is repaired
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredKeyChoice,
    ::testing::Values(KeyCase{"44", 44, "click or press 'spacebar'"},
                      KeyCase{"$2C", 44, "click or press 'spacebar'"},  // the integer rule reads hex
                      KeyCase{"0x2c", 44, "click or press 'spacebar'"},
                      KeyCase{"+44", 44, "click or press 'spacebar'"},
                      KeyCase{"0", 39, "click or press 'left arrow' key"},
                      KeyCase{"45", 39, "click or press 'left arrow' key"},
                      KeyCase{"-44", 39, "click or press 'left arrow' key"},
                      KeyCase{"$FFFFFFD4", 39, "click or press 'left arrow' key"},  // -44 as a pattern
                      KeyCase{"2147483647", 39, "click or press 'left arrow' key"},
                      KeyCase{"-2147483648", 39, "click or press 'left arrow' key"},
                      KeyCase{"4294967340", 39, "click or press 'left arrow' key"},  // 44 beyond 32 bits
                      KeyCase{"44.0", 39, "click or press 'left arrow' key"},
                      KeyCase{"4 4", 39, "click or press 'left arrow' key"}));

struct DuplicateCase {
    const char* name;
    const char* stored;
    Five choices;           // after start-up, and in the store
    std::uint16_t pressed;  // a key code
    DeviceButton works;     // the button that key works
};

void PrintTo(const DuplicateCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuplicateChoices : public HostileSettings, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateChoices, StayAsStoredAndTheKeyWorksTheFirstFunction)
{
    const DuplicateCase& c = GetParam();
    sandbox.writeByHand(QByteArray("[General]\n") + c.stored);
    SettingsStore store;
    const KeyBindings bindings = loadKeyBindings(store);

    EXPECT_EQ(choicesOf(bindings), c.choices);
    EXPECT_EQ(buttonFor(c.pressed, bindings), c.works);
    SettingsStore later;
    for (int n = 1; n <= kBindingCount; ++n)
        EXPECT_EQ(later.readInteger(keySettingName(n), -99), c.choices[static_cast<std::size_t>(n - 1)]) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DuplicateChoices,
    ::testing::Values(
        DuplicateCase{"AllFiveOnTheSpaceBar", "Key1=44\nKey2=44\nKey3=44\nKey4=44\nKey5=44\n",
                      {44, 44, 44, 44, 44}, 32, DeviceButton::GameA},
        DuplicateCase{"RightOnTheLeftArrow", "Key5=39\n", {2, 3, 4, 39, 39}, 37, DeviceButton::Left},
        // Game A's default is filled in for a choice that names no key, and meets Game B there.
        DuplicateCase{"RepairedChoiceMeetsAnother", "Key1=0\nKey2=2\n", {2, 2, 4, 39, 40}, 49, DeviceButton::GameA},
        // The same value twice in the file: the later line counts, and start-up leaves one.
        DuplicateCase{"ValueWrittenTwice", "Key3=11\nKey3=12\n", {2, 3, 12, 39, 40}, 66, DeviceButton::Time}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

TEST_F(HostileSettings, ValueWrittenTwiceIsStoredOnceAfterStartUp)
{
    sandbox.writeByHand("[General]\nKey3=11\nKey3=12\n");
    SettingsStore store;
    loadKeyBindings(store);
    EXPECT_EQ(sandbox.content().count("Key3="), 1);
}

// ---- Values in Qt's stream form ------------------------------------------------------

struct StreamedCase {
    const char* name;
    const char* line;      // under [General]
    bool foreign;          // a file the store never hands to Qt
    std::int32_t hiScore1; // "HiScore1=120" is in the file too
};

void PrintTo(const StreamedCase& c, std::ostream* out)
{
    *out << c.name;
}

class StreamedValue : public HostileSettings, public ::testing::WithParamInterface<StreamedCase> {};

TEST_P(StreamedValue, OnlyNumbersAreTakenFromTheStreamForm)
{
    const StreamedCase& c = GetParam();
    const QByteArray content = QByteArray("[General]\nHiScore1=120\n") + c.line + "\n";
    sandbox.writeByHand(content);
    SettingsStore store;
    EXPECT_EQ(store.readInteger("HiScore1", 0), c.hiScore1);
    EXPECT_EQ(store.status(), c.foreign ? SettingsStatus::Damaged : SettingsStatus::Ok);

    EXPECT_EQ(choicesOf(loadKeyBindings(store)), kDefaultKeys);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    // A file the store would not read is kept beside the new one, as it was.
    QFile aside(sandbox.file() + QStringLiteral(".damaged"));
    EXPECT_EQ(aside.exists(), c.foreign);
    if (c.foreign) {
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), content);
    }
    SettingsStore later;
    EXPECT_EQ(later.readInteger("HiScore1", 0), c.hiScore1);
    EXPECT_EQ(later.readInteger("Key5", 0), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StreamedValue,
    ::testing::Values(
        // The stream form of a list declaring 838 million strings: gigabytes before Qt
        // finds the bytes are not there.
        StreamedCase{"ListOfMillionsOfStrings", "HiScore2=@Variant(\\0\\0\\0\\v2\\0\\0\\0\\x27)", true, 0},
        // A string declaring two gigabytes, written with other escapes.
        StreamedCase{"LongStringOtherEscapes", "Key1=@Variant(\\x0\\x0\\x0\\x0a\\x7f\\xff\\xff\\xff)", true, 0},
        StreamedCase{"AtSignAsAnEscapeInQuotes", "Key1=\"\\x40Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\"", true, 0},
        // The stream form of a plain number is read (it is what a registry editor leaves).
        StreamedCase{"Integer", "HiScore2=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x27)", false, 120},
        StreamedCase{"ItemOfAList", "Key2=1, @Variant(\\0\\0\\0\\v2\\0\\0\\0\\x27)", true, 0},
        // "@@" is Qt's way of writing text that begins with "@".
        StreamedCase{"TextThatLooksLikeAStreamForm", "Key1=@@Variant(\\0\\0\\0\\v2\\0\\0\\0\\x27)", false, 120},
        // Text in which the letters occur, as Qt writes a string with odd characters
        // in it; and a comment.
        StreamedCase{"StreamFormInsideText", "HiScore2=\"@String(x@Variant(\\0\\0\\0\\v2\\0\\0\\0\\x27))\"", false, 120},
        StreamedCase{"Comment", "; Key2=@Variant(\\0\\0\\0\\v2\\0\\0\\0\\x27)", false, 120}),
    [](const ::testing::TestParamInfo<StreamedCase>& info) { return std::string(info.param.name); });

TEST_F(HostileSettings, FileLargerThanAnySettingsFileIsNotRead)
{
    QByteArray content = "[General]\nHiScore1=120\n";
    content += "[Padding]\n" + QByteArray(kMaxSettingsFileBytes, 'p') + "\n";
    sandbox.writeByHand(content);
    SettingsStore store;
    EXPECT_EQ(store.readInteger("HiScore1", 0), 0);
    EXPECT_EQ(store.status(), SettingsStatus::Damaged);
    store.writeInteger("HiScore1", 130);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_EQ(sandbox.content(), "[General]\nHiScore1=130\n");
}

// ---- Not a file -------------------------------------------------------------------

TEST_F(HostileSettings, PipeInPlaceOfTheFileReadsDefaultsWithoutWaiting)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.folder()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(sandbox.file()).constData(), 0600), 0);

    auto startUp = std::async(std::launch::async, [] {
        SettingsStore store;
        TenValues values = readAll(store);
        const KeyBindings bindings = loadKeyBindings(store);
        return std::tuple{values, choicesOf(bindings), store.status()};
    });
    const bool finished = startUp.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // A writer that opens and closes the pipe releases the reader waiting for one, so
    // the test ends whatever start-up does.
    const QByteArray pipe = QFile::encodeName(sandbox.file());
    while (startUp.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(finished) << "start-up waited for a writer to the pipe";
    const auto [values, choices, status] = startUp.get();
    EXPECT_EQ(values, TenValues{});
    EXPECT_EQ(choices, kDefaultKeys);
    EXPECT_EQ(status, SettingsStatus::NotStored);  // nothing can be stored in a pipe's place
}

// ---- Files that are no settings file -----------------------------------------------

struct NotOursCase {
    const char* name;
    QByteArray content;  // of the file, or of what the link leads to
    bool link;           // the store's name is a link to a file elsewhere
    bool ours;           // read as settings (else set aside at the first write)
};

void PrintTo(const NotOursCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotASettingsFile : public HostileSettings, public ::testing::WithParamInterface<NotOursCase> {};

TEST_P(NotASettingsFile, IsSetAsideBeforeTheFirstWriteAndALinksTargetIsLeftAlone)
{
    const NotOursCase& c = GetParam();
    const QString elsewhere = sandbox.folder() + QStringLiteral("/../my-notes.txt");
    if (c.link) {
        ASSERT_TRUE(QDir().mkpath(sandbox.folder()));
        QFile target(elsewhere);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(c.content);
        target.close();
        ASSERT_TRUE(QFile::link(elsewhere, sandbox.file()));
    } else {
        sandbox.writeByHand(c.content);
    }
    SettingsStore store;
    EXPECT_EQ(store.readInteger("HiScore1", 0), c.ours ? 40 : 0);
    store.writeInteger("Key1", 11);
    ASSERT_EQ(store.status(), SettingsStatus::Ok);

    const QString aside = sandbox.file() + QStringLiteral(".damaged");
    const QFileInfo asideInfo(aside);
    EXPECT_EQ(asideInfo.exists() || asideInfo.isSymLink(), !c.ours);
    if (!c.ours) {
        EXPECT_EQ(asideInfo.isSymLink(), c.link) << "a link is set aside as the link";
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content);
    }
    if (c.link) {
        QFile target(elsewhere);
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        // A link to a settings file is written through; any other target stays as it was.
        EXPECT_EQ(target.readAll().contains("Key1=11"), c.ours);
        EXPECT_EQ(QFileInfo(sandbox.file()).isSymLink(), c.ours);
    }
    SettingsStore later;
    EXPECT_EQ(later.readInteger("Key1", 0), 11);
    EXPECT_EQ(later.readInteger("HiScore1", 0), c.ours ? 40 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotASettingsFile,
    ::testing::Values(
        NotOursCase{"PlainText", "Dear diary,\nbought milk, eggs.\nHigh score: 40\n", false, false},
        NotOursCase{"LinkToPlainText", "Dear diary,\nbought milk, eggs.\n", true, false},
        NotOursCase{"OneLineWithoutAnEqualsSign", "[General]\nHiScore9=40\nnotes\n", false, false},
        NotOursCase{"LinkToSettings", "[General]\nHiScore1=40\n", true, true},
        // A line typed by hand beside the program's own values does not make it foreign.
        NotOursCase{"OwnValuesAndANote", "remember: high score\n[General]\nHiScore1=40\n", false, true},
        NotOursCase{"OtherProgramsSettings", "[Window]\nwidth=300\n[General]\nHiScore1=40\n", false, true}),
    [](const ::testing::TestParamInfo<NotOursCase>& info) { return std::string(info.param.name); });

// ---- Special files in the place of the store's files --------------------------------

enum class Place { Store, LinkedStore, StoreLock, CompanyFile };
enum class Kind { Pipe, Folder };

struct SpecialCase {
    const char* name;
    Place place;
    Kind kind;
    bool readable;        // the values in the file still read
    bool stored;          // a write is stored
    const char* reason;   // in the note when it is not
};

void PrintTo(const SpecialCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpecialFile : public HostileSettings, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFile, NeitherReadNorWriteWaitsAndTheNoteSaysWhy)
{
    const SpecialCase& c = GetParam();
    sandbox.writeByHand("[General]\nHiScore1=40\n");
    QString special;
    switch (c.place) {
    case Place::Store:
        special = sandbox.file();
        ASSERT_TRUE(QFile::remove(special));
        break;
    case Place::LinkedStore:
        special = sandbox.folder() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(QFile::remove(sandbox.file()));
        ASSERT_TRUE(QFile::link(special, sandbox.file()));
        break;
    case Place::StoreLock: special = sandbox.file() + QStringLiteral(".lock"); break;
    case Place::CompanyFile: special = sandbox.folder() + QStringLiteral(".conf"); break;  // Qt's "Tamrick.conf"
    }
    const QByteArray path = QFile::encodeName(special);
    if (c.kind == Kind::Pipe)
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    else
        ASSERT_TRUE(QDir().mkpath(special));

    auto run = std::async(std::launch::async, [] {
        SettingsStore store;
        QString reason;
        store.setFailureListener([&reason](const QString& why) { reason = why; });
        const std::int32_t read = store.readInteger("HiScore1", 0);
        store.writeInteger("Key1", 11);
        return std::tuple{read, store.status(), reason};
    });
    const bool finished = run.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Whoever waits on the pipe is let go (a reader by a writer, a writer by a reader),
    // so the test ends whatever the store does.
    while (run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready && c.kind == Kind::Pipe) {
        for (const int mode : {O_WRONLY, O_RDONLY})
            if (const int fd = ::open(path.constData(), mode | O_NONBLOCK); fd >= 0)
                ::close(fd);
    }
    ASSERT_TRUE(finished) << "the store waited on " << special.toStdString();
    const auto [read, status, reason] = run.get();
    EXPECT_EQ(read, c.readable ? 40 : 0);
    EXPECT_EQ(status, c.stored ? SettingsStatus::Ok : SettingsStatus::NotStored);
    EXPECT_TRUE(reason.contains(QLatin1StringView(c.reason))) << reason.toStdString();
    EXPECT_EQ(SettingsStore().readInteger("Key1", 0), c.stored ? 11 : 0);
    struct stat st {};
    ASSERT_EQ(::lstat(path.constData(), &st), 0) << "what was there stays";
    EXPECT_EQ(S_ISFIFO(st.st_mode), c.kind == Kind::Pipe);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SpecialFile,
    ::testing::Values(
        SpecialCase{"PipeAsTheStore", Place::Store, Kind::Pipe, false, false, "not a regular file"},
        SpecialCase{"FolderAsTheStore", Place::Store, Kind::Folder, false, false, "not a regular file"},
        SpecialCase{"LinkToAPipeAsTheStore", Place::LinkedStore, Kind::Pipe, false, false, "not a regular file"},
        SpecialCase{"PipeAsTheLock", Place::StoreLock, Kind::Pipe, true, false, "Larkspur50.conf.lock"},
        SpecialCase{"FolderAsTheLock", Place::StoreLock, Kind::Folder, true, false, "a folder or a pipe"},
        // The company's file beside the program's folder is none of the store's.
        SpecialCase{"PipeAsTheCompanyFile", Place::CompanyFile, Kind::Pipe, true, true, ""},
        SpecialCase{"FolderAsTheCompanyFile", Place::CompanyFile, Kind::Folder, true, true, ""}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

// Copies that reach one settings file by two names (a link in the place of the file)
// take one lock: a write through the link waits for the lock held on the file itself.
TEST_F(HostileSettings, AWriteThroughALinkTakesTheLockOfTheFileItLeadsTo)
{
    sandbox.writeByHand("[General]\nHiScore1=40\n");
    QTemporaryDir otherHome;
    ASSERT_TRUE(QDir().mkpath(otherHome.filePath(QStringLiteral("Tamrick"))));
    ASSERT_TRUE(QFile::link(sandbox.file(), otherHome.filePath(QStringLiteral("Tamrick/Larkspur50.conf"))));
    QLockFile held(sandbox.file() + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));

    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", otherHome.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, otherHome.path());
    SettingsStore throughLink;
    QString reason;
    throughLink.setFailureListener([&reason](const QString& why) { reason = why; });
    EXPECT_EQ(throughLink.readInteger("HiScore1", 0), 40);
    throughLink.writeInteger("HiScore1", 50);
    qputenv("XDG_CONFIG_HOME", home);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(home));
    EXPECT_EQ(throughLink.status(), SettingsStatus::NotStored);
    EXPECT_EQ(reason, QStringLiteral("another program kept the settings file locked"));
    held.unlock();
    throughLink.writeInteger("HiScore1", 50);
    EXPECT_EQ(throughLink.status(), SettingsStatus::Ok);
    EXPECT_EQ(sandbox.content(), "[General]\nHiScore1=50\n");
}

// A program killed while it took the store's lock leaves the lock file empty; the next
// write must not wait for it to age (Qt would wait 30 seconds).
TEST(KilledWriter, AnEmptyLockItLeftDoesNotHoldUpTheNextWrite)
{
    test::SettingsSandbox sandbox;
    sandbox.writeByHand("[General]\nHiScore1=4321\n");
    QFile lock(sandbox.file() + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    auto write = std::async(std::launch::async, [] {
        SettingsStore store;
        store.writeInteger("HiScore1", 0);
        return store.status();
    });
    ASSERT_EQ(write.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the write waited for the lock";
    EXPECT_EQ(write.get(), SettingsStatus::Ok);
    SettingsStore store;
    EXPECT_EQ(store.readInteger("HiScore1", -1), 0);
}

} // namespace
} // namespace quibbler

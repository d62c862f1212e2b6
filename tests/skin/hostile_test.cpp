// Files no skin should contain, which must still end in a clear outcome.

#include "skin/IniFile.h"
#include "skin/Pictures.h"
#include "skin/SkinLoader.h"
#include "skin/SkinValues.h"
#include "skin/WindowZoom.h"

#include "SkinFiles.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

namespace quibbler {
namespace {

using test::SkinFiles;
using test::solid;

// Writes Config.ini texts and picture files with damaged, huge or out-of-range content, loads them
// through LoadGameSkin or loadPicture, and checks what is left in the panel, the window look and
// the list of problems. A test writes its files first and then calls load(), which reads the
// configuration as it stands on disk at that moment. The panel and window outlive a single load
// within one test, so the table of window values starts each case with new ones.
constexpr QSize kScreen(1024, 768);

class HostileSkin : public ::testing::Test {
protected:
    // frame.bmp is the good picture of this group: finding its 6 x 4 size in a component shows
    // that the section naming it was still read after the bad input.
    void SetUp() override { files.writePicture(QStringLiteral("frame.bmp"), solid(6, 4, Qt::red), "BMP"); }

    SkinLoadOutcome load(bool fullscreen = false)
    {
        return LoadGameSkin(panel, window, fullscreen, SkinSource{files.config(), kScreen});
    }
    // The text ends with [Common] still open, so a caller can append further [Common] lines such
    // as GameWidth before it starts another section.
    QByteArray skinDir() const { return "[Common]\nSkinDir=" + files.root().toUtf8() + "\n"; }

    SkinFiles files;
    Panel panel;
    WindowLook window;
};

// The settings that count stand after 10 MiB of junk, so they arrive only if the reader goes
// through to the end. Section names repeat after 5000 blocks, while the key names keep counting
// up.
TEST_F(HostileSkin, TenMegabyteFileIsReadToItsEnd)
{
    QByteArray text;
    text.reserve(11 << 20);
    for (int i = 0; text.size() < (10 << 20); ++i)
        text += "[Junk" + QByteArray::number(i % 5000) + "]\nkey" + QByteArray::number(i) + "=value " +
                QByteArray::number(i) + "\n; a comment line\n";
    text += skinDir() + "GameWidth=400\n[Image1]\nFilename=frame.bmp\n";
    files.writeConfig(text);

    const SkinLoadOutcome outcome = load();
    EXPECT_TRUE(outcome.problems.isEmpty());
    EXPECT_EQ(window.clientWidth, 400);
    EXPECT_EQ(panel[Id::im_background].picture.size(), QSize(6, 4));
}

TEST_F(HostileSkin, HundredKilobyteLinesAreCut)
{
    const QByteArray longText(100 * 1024, 'a');
    files.writeConfig("[" + longText + "]\n" + longText + "=" + longText + "\n" + skinDir() + "GameWidth=" +
                      QByteArray(100 * 1024, '7') + "\n[Image1]\nFilename=" + longText + ".bmp\n"
                      "[Image2]\n" + longText + "\nFilename=frame.bmp\n");
    // An unreadable number and a picture file that does not exist are not problems: the first
    // falls back to the default width 317, the second shows the placeholder.
    const SkinLoadOutcome outcome = load();
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join('\n').toStdString();
    EXPECT_EQ(window.clientWidth, 317);                                     // not a 32-bit number
    test::expectMissingPicture(panel[Id::im_background].picture, true);     // no such file
    // [Image2] has a 100 KiB line without "=" ahead of its Filename, so this size shows that the
    // long line does not swallow the next one.
    EXPECT_EQ(panel[Id::im_background_screen_top].picture.size(), QSize(6, 4));
}

TEST_F(HostileSkin, BytesThatAreNoTextStillLoad)
{
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(20240607);
    QByteArray noise;
    for (int i = 0; i < 256 * 1024; ++i)
        noise += static_cast<char>(random() & 0xFF);
    // A file name written in Latin-1 finds the file of that name.
    files.writePicture(QStringLiteral("caf\u00e9.bmp"), solid(3, 3, Qt::blue), "BMP");
    // The length is given because the constructor would otherwise stop at the NUL and make an
    // empty array.
    const QByteArray nul("\0", 1);
    files.writeConfig(noise + "\n" + skinDir() + "[Image1]\nFilename=caf\xe9.bmp\n\xff\xfe" + nul + "\x80\n" +
                      "[Image3]\nFilename=frame" + nul + ".bmp\n");

    const SkinLoadOutcome outcome = load();
    EXPECT_FALSE(outcome.configMissing);
    EXPECT_EQ(panel[Id::im_background].picture.size(), QSize(3, 3));
    test::expectMissingPicture(panel[Id::btn_game_a_down].picture, false);  // no file has a NUL in its name
}

TEST_F(HostileSkin, AbsurdSizesAreKeptInRange)
{
    files.writeConfig(skinDir() + "GameWidth=2147483647\nGameHeight=-5\n"
                      "[Fullscreen]\nGameOffsetY=-2147483648\n"
                      "[Image1]\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=-2147483648\n");
    load(false);
    EXPECT_EQ(window.clientWidth, kMaxClientSide);
    EXPECT_EQ(window.clientHeight, 1);
    EXPECT_EQ(panel[Id::im_backdrop].box, (Box{0, 0, kMaxClientSide, 1}));

    load(true);
    // GameOffsetX is absent, so the device is centred using its width after the range is applied:
    // (1024 - 8192) / 2 = -3584.
    EXPECT_EQ(window.gameOffset, QPoint((1024 - kMaxClientSide) / 2, -kMaxGameOffset));
    // The range applies to the sum of position and game offset. If Left were cut first, adding
    // -3584 would leave it short of kMaxBoxCoordinate. For Top, the sum of the two negative values
    // does not fit in 32 bits. A negative Height becomes 0.
    EXPECT_EQ(panel[Id::im_background].box,
              (Box{kMaxBoxCoordinate, -kMaxBoxCoordinate, kMaxBoxCoordinate, 0}));
}

// Window values edited by hand: each is taken into its range, and whatever would leave
// the user nothing to see (a window with no width, a device off the screen) is said.
TEST_F(HostileSkin, HandEditedWindowValuesAreKeptInRangeAndReported)
{
    struct Case {
        const char* name;
        QByteArray common;      // after SkinDir in [Common]
        QByteArray fullscreen;  // the [Fullscreen] section's lines
        bool isFullscreen;
        QSize client;
        QPoint offset;
        QStringList problems;
    };
    const QString outside = QStringLiteral("put the device (%1 x %2 pixels) outside the screen (1024 x 768 pixels)");
    // The edge cases come in pairs around a device of 317 x 656: X=1024 shows nothing while 1023
    // shows one column, and Y=-656 shows nothing while -655 shows one row. An offset that is
    // reported is still used, and the message quotes it as the file spells it, "$80000000"
    // included. Windowed loads ignore offsets and report none.
    const Case table[] = {
        {"ordinary", "GameWidth=317\nGameHeight=656\n", "GameOffsetX=40\nGameOffsetY=8\n", true, {1024, 768},
         {40, 8}, {}},
        {"width 0", "GameWidth=0\n", "", false, {1, 656}, {},
         {"GameWidth=0 is not a window side of 1 to 8192 pixels; 1 is used"}},
        {"width -5, height 0", "GameWidth=-5\nGameHeight=0\n", "", false, {1, 1}, {},
         {"GameWidth=-5 is not a window side of 1 to 8192 pixels; 1 is used",
          "GameHeight=0 is not a window side of 1 to 8192 pixels; 1 is used"}},
        {"height too large", "GameHeight=9000\n", "", false, {317, 8192}, {},
         {"GameHeight=9000 is not a window side of 1 to 8192 pixels; 8192 is used"}},
        {"largest sides", "GameWidth=8192\nGameHeight=1\n", "", false, {8192, 1}, {}, {}},
        {"width 0 in fullscreen", "GameWidth=0\n", "", true, {1024, 768}, {511, 0},
         {"GameWidth=0 is not a window side of 1 to 8192 pixels; 1 is used"}},
        {"offset X near INT_MAX", "", "GameOffsetX=2147483600\n", true, {1024, 768}, {kMaxGameOffset, 0},
         {"GameOffsetX=2147483600 and GameOffsetY=Center " + outside.arg(317).arg(656)}},
        {"offsets at INT_MIN", "", "GameOffsetX=-2147483648\nGameOffsetY=$80000000\n", true, {1024, 768},
         {-kMaxGameOffset, -kMaxGameOffset},
         {"GameOffsetX=-2147483648 and GameOffsetY=$80000000 " + outside.arg(317).arg(656)}},
        {"just off the right edge", "", "GameOffsetX=1024\n", true, {1024, 768}, {1024, 0},
         {"GameOffsetX=1024 and GameOffsetY=Center " + outside.arg(317).arg(656)}},
        {"one column on the screen", "", "GameOffsetX=1023\n", true, {1024, 768}, {1023, 0}, {}},
        {"above the screen", "", "GameOffsetY=-656\n", true, {1024, 768}, {353, -656},
         {"GameOffsetX=Center and GameOffsetY=-656 " + outside.arg(317).arg(656)}},
        {"one row on the screen", "", "GameOffsetY=-655\n", true, {1024, 768}, {353, -655}, {}},
        {"offsets off the screen, windowed", "", "GameOffsetX=5000\n", false, {317, 656}, {0, 0}, {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        files.writeConfig(skinDir() + c.common + "[Fullscreen]\n" + c.fullscreen);
        panel = Panel();
        window = WindowLook();
        const SkinLoadOutcome outcome = load(c.isFullscreen);
        EXPECT_EQ(QSize(window.clientWidth, window.clientHeight), c.client);
        EXPECT_EQ(window.gameOffset, c.offset);
        EXPECT_EQ(outcome.problems.join(u'\n').toStdString(), c.problems.join(u'\n').toStdString());
        // The window's zoom works on what the load left (the sanitizer build sees any overflow).
        for (const int percent : kZoomSteps) {
            // A step may give no zoom, which is accepted; one that is given must have a width and
            // height above zero.
            if (const auto zoom = zoomWindow(percent, window, c.isFullscreen, kScreen)) {
                EXPECT_FALSE(zoom->windowSize.isEmpty());
            }
        }
    }
}

TEST_F(HostileSkin, PicturesThatCannotBeShownAreRefusedClearly)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solid(64, 64, Qt::green).save(&buffer, "PNG");
    // The PNG signature and header chunk take 33 bytes, so 60 bytes keep the declared size and
    // lose the rest of the picture.
    files.write(QStringLiteral("truncated.png"), png.left(60));
    files.write(QStringLiteral("declared.bmp"), test::bmpHeader(100000, 100000));
    // With only 20000 pixels in total, this one is refused for the length of its side and not for
    // its area.
    files.write(QStringLiteral("wide.bmp"), test::bmpHeader(20000, 1));
    files.write(QStringLiteral("empty.jpg"), QByteArray());

    struct Case {
        const char* file;
        const char* problemContains;
    };
    const Case table[] = {
        {"truncated.png", "could not be read"},
        {"declared.bmp", "too large"},
        {"wide.bmp", "too large"},
        {"empty.jpg", "could not be read"},
        {"frame.bmp.", "Unknown picture file extension (.)"},
    };
    // The file has to exist for this case to test the extension, because an absent picture file is
    // not reported as a problem.
    files.write(QStringLiteral("frame.bmp."), "x");
    for (const Case& c : table) {
        SCOPED_TRACE(c.file);
        const PictureLoad load = loadPicture(files.path(QString::fromLatin1(c.file)), true);
        EXPECT_EQ(load.status, PictureStatus::Failed);
        EXPECT_TRUE(load.problem.contains(QLatin1String(c.problemContains))) << load.problem.toStdString();
        test::expectMissingPicture(load.picture, true);
    }
}

TEST_F(HostileSkin, ConfigIniThatIsAFolderIsMissing)
{
    // The path exists but cannot be read as a file, and the load must say the same as for no
    // Config.ini.
    files.makeFolder(QStringLiteral("Config.ini"));
    EXPECT_TRUE(load().configMissing);
}

} // namespace
} // namespace quibbler

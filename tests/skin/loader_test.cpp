// Loading a skin into the panel and the window's look, in both presentations.

#include "skin/LatePictures.h"
#include "skin/Pictures.h"
#include "skin/SkinLoader.h"
#include "skin/SkinValues.h"

#include "SkinFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QDir>

#include <gtest/gtest.h>

namespace quibbler {
namespace {

using test::expectMissingPicture;
using test::SkinFiles;
using test::solid;

// Loads small generated skins through LoadGameSkin and checks what each load leaves behind:
// pictures, boxes, visibility, window look and reported problems. The fixture writes one set of
// good, broken and wrongly named picture files, and a test then writes a Config.ini that points at
// them and loads it. The fixture's panel and window carry over between loads in a test; some tests
// depend on that to see what a second load keeps or hides, and others use a fresh Panel because
// the starting state matters. Late decoding is checked by comparing it with a load that decodes at
// once.
constexpr QRgb kFrame = 0xFFFF00FF;   // the frame colour of frame.bmp: magenta
constexpr QRgb kInside = 0xFFFFFF00;  // its inside: yellow
constexpr QSize kScreen(1024, 768);

// 6 x 4: magenta, with a yellow 2 x 2 block at (2, 1). The bottom-left pixel is magenta.
QImage framePicture()
{
    QImage picture = solid(6, 4, QColor::fromRgb(kFrame));
    // Fills columns 2 and 3 of rows 1 and 2, so the block touches no edge. The checks can then
    // read the frame at (0, 0) and (5, 3) and the inside at (2, 1).
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 4; ++x)
            picture.setPixel(x, y, kInside);
    return picture;
}

// 3 x 1 with its own transparency: clear, half-clear red, opaque green.
QImage alphaPicture()
{
    // This format stores colour and alpha separately, so the pixels go into the file exactly as
    // set here. The loader's own pictures are premultiplied, which is why the checks on the first
    // two pixels compare alpha only.
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 255, 0));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 128));
    picture.setPixel(2, 0, qRgba(0, 255, 0, 255));
    return picture;
}

class SkinLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.writePicture(QStringLiteral("skin/frame.bmp"), framePicture(), "BMP");
        files.writePicture(QStringLiteral("skin/alpha.png"), alphaPicture(), "PNG");
        files.writePicture(QStringLiteral("skin/photo.JPEG"), solid(8, 8, QColor(128, 128, 128)), "JPEG");
        // scaled() ignores the aspect ratio by default, so the three pixels become three vertical
        // bands: the left edge is clear and the right edge is opaque green.
        files.writePicture(QStringLiteral("skin/icon.ico"), alphaPicture().scaled(16, 16), "ICO");
        files.write(QStringLiteral("skin/broken.png"), "this is no picture");
        files.write(QStringLiteral("skin/picture.gif"), "GIF89a");
        files.write(QStringLiteral("skin/picture.WMF"), "metafile");
        // Only a header that declares a huge size, without pixels to match, so the size must be
        // judged before decoding.
        files.write(QStringLiteral("skin/huge.bmp"), test::bmpHeader(100000, 100000));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        framePicture().save(&buffer, "PNG");
        // PNG bytes under a .bmp name. The load must fail on them, which shows that the extension
        // picks the decoder and the content does not.
        files.write(QStringLiteral("skin/png-inside.bmp"), png);
        // A folder with a picture's name exists on disk but is no file; the loader treats it like
        // a missing file and reports nothing.
        files.makeFolder(QStringLiteral("skin/folder.bmp"));
        files.writePicture(QStringLiteral("backdrops/back.png"), solid(40, 30, Qt::blue), "PNG");
        files.writePicture(QStringLiteral("backdrops/logo.bmp"), framePicture(), "BMP");
    }

    SkinLoadOutcome load(bool fullscreen)
    {
        return LoadGameSkin(panel, window, fullscreen, SkinSource{files.config(), kScreen});
    }

    QByteArray common(const QByteArray& more = {}) const
    {
        // The extra lines land inside [Common], so they must end with a newline when another
        // section follows.
        return "[Common]\nSkinDir=" + files.path(QStringLiteral("skin")).toUtf8() + "\n" + more;
    }

    SkinFiles files;
    Panel panel;
    WindowLook window;
};

TEST_F(SkinLoad, WindowedAppliesPicturesBoxesAndTheKeyColour)
{
    // Numbers are read as decimal, 0x hex or $ hex: 0x140 is 320, $200 is 512, and 16711935 is
    // 0xFF00FF, magenta. Section [ImageN] belongs to the component at position N - 1, so [Image1]
    // is im_background and [Image3] is btn_game_a_down.
    files.writeConfig(common("GameWidth=0x140\nGameHeight=$200\n") +
                      "[VideoMode]\nTranspColor=16711935\n"
                      "[Image1]\nFilename=frame.bmp\nLeft=5\nTop=6\nWidth=100\nHeight=50\n"
                      "[Image3]\nFilename=frame.bmp\n"
                      "[Image4]\nFilename=photo.JPEG\n"
                      "[Image5]\nFilename=missing.bmp\n"
                      "[Image14]\nFilename=alpha.png\n"
                      "[Image15]\nFilename=missing.bmp\nLeft=7\nTop=8\nWidth=20\nHeight=30\n"
                      "[Image16]\nFilename=broken.png\n"
                      "[Image17]\nFilename=picture.gif\n"
                      "[Image18]\nFilename=picture.WMF\n"
                      "[Image19]\nFilename=NIL\n"
                      "[Image20]\nFilename=nil\n"
                      "[Image21]\nFilename=folder.bmp\n"
                      "[Image22]\nFilename=huge.bmp\n"
                      "[Image23]\nFilename=icon.ico\n"
                      "[Image24]\nFilename=png-inside.bmp\n"
                      "[Image26]\nFilename=photo.JPEG\n"
                      "[Image25]\nLeft=-2147483648\nTop=2147483647\nWidth=-5\nHeight=99999999999\n");
    const SkinLoadOutcome outcome = load(false);

    EXPECT_FALSE(outcome.configMissing);
    // This must stop the test on failure, because the lines below index the list up to 4. The five
    // problems come in section order from [Image16], [Image17], [Image18], [Image22] and
    // [Image24]. The missing files, the folder and the absurd box add none.
    ASSERT_EQ(outcome.problems.size(), 5) << outcome.problems.join('\n').toStdString();
    EXPECT_EQ(outcome.problems[0], "Picture file could not be read: " + files.path("skin/broken.png"));
    EXPECT_EQ(outcome.problems[1], "Unknown picture file extension (.gif)");
    EXPECT_EQ(outcome.problems[2], "Unknown picture file extension (.WMF)");
    EXPECT_TRUE(outcome.problems[3].contains("too large")) << outcome.problems[3].toStdString();
    EXPECT_TRUE(outcome.problems[3].contains(files.path("skin/huge.bmp")));
    EXPECT_EQ(outcome.problems[4], "Picture file could not be read: " + files.path("skin/png-inside.bmp"));

    EXPECT_EQ(window.clientWidth, 320);
    EXPECT_EQ(window.clientHeight, 512);
    // In a window the background takes the key colour itself, so the uncovered parts can be made
    // transparent.
    EXPECT_EQ(window.colour, QColor(255, 0, 255));
    EXPECT_EQ(window.keyColour, QColor(255, 0, 255));
    EXPECT_TRUE(window.colourKey);
    EXPECT_EQ(window.gameOffset, QPoint(0, 0));

    // A transparent component loses the BMP's frame colour; another draws it whole.
    const QImage& face = panel[Id::im_background].picture;
    ASSERT_EQ(face.size(), QSize(6, 4));
    EXPECT_EQ(face.format(), QImage::Format_ARGB32_Premultiplied);
    // The frame pixel becomes 0, clear in both colour and alpha, while the yellow block keeps its
    // opaque value.
    EXPECT_EQ(face.pixel(0, 0), 0U);
    EXPECT_EQ(face.pixel(5, 3), 0U);
    EXPECT_EQ(face.pixel(2, 1), kInside);
    EXPECT_EQ(panel[Id::im_background].box, (Box{5, 6, 100, 50}));
    const QImage& pressed = panel[Id::btn_game_a_down].picture;
    EXPECT_EQ(pressed.pixel(0, 0), kFrame);
    EXPECT_EQ(pressed.pixel(2, 1), kInside);

    const QImage& photo = panel[Id::btn_game_a_top].picture;
    ASSERT_EQ(photo.size(), QSize(8, 8));
    // (0, 7) is the bottom-left pixel, the one whose colour would be cleared if this picture were
    // treated like a transparent BMP.
    EXPECT_EQ(qAlpha(photo.pixel(0, 7)), 255);
    // JPEG is lossy, so the grey may come back slightly off 128.
    EXPECT_NEAR(qRed(photo.pixel(0, 7)), 128, 3);
    // A JPEG is drawn whole even in a transparent component.
    EXPECT_EQ(panel[Id::im_panel_digit_pos_1].picture.pixel(0, 7), photo.pixel(0, 7));

    const QImage& alpha = panel[Id::im_panel_game_a].picture;
    ASSERT_EQ(alpha.size(), QSize(3, 1));
    EXPECT_EQ(qAlpha(alpha.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(alpha.pixel(1, 0)), 128);
    EXPECT_EQ(alpha.pixel(2, 0), qRgb(0, 255, 0));
    const QImage& icon = panel[Id::im_panel_time_colon].picture;
    ASSERT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);  // an icon keeps its own transparency
    EXPECT_EQ(icon.pixel(15, 15), qRgb(0, 255, 0));

    // A missing file, a folder, and a file that gives no picture (undecodable, unknown
    // extension, too large, PNG bytes in a .bmp file) all show the placeholder, which
    // sits in the box's top-left corner.
    expectMissingPicture(panel[Id::btn_game_b_down].picture, false);
    expectMissingPicture(panel[Id::im_panel_game_b].picture, true);
    EXPECT_EQ(panel[Id::im_panel_game_b].box, (Box{7, 8, 20, 30}));
    // These are the sections 16 to 19, 21, 22 and 24. The placeholder is the same whether the file
    // was reported as a problem or, like the folder and "NIL", was simply not found.
    for (const Id id : {Id::im_panel_time_1, Id::im_panel_time_2, Id::im_panel_alarm, Id::im_panel_date,
                        Id::im_panel_time_am, Id::im_panel_time_pm, Id::im_panel_sound}) {
        SCOPED_TRACE(info(id).name);
        expectMissingPicture(panel[id].picture, true);
    }
    EXPECT_TRUE(panel[Id::im_panel_chrono].picture.isNull());  // "nil": nothing named

    // A missing section: no picture, a 0 x 0 box at the game offset. Absurd boxes are kept in range.
    EXPECT_TRUE(panel[Id::im_background_screen_top].picture.isNull());
    EXPECT_EQ(panel[Id::im_background_screen_top].box, (Box{0, 0, 0, 0}));
    // Left and Top are cut to the ends of the range and the negative Width becomes 0.
    // Height=99999999999 is not a 32-bit number, so it falls back to 0 instead of being cut to the
    // largest value.
    EXPECT_EQ(panel[Id::im_panel_bell].box, (Box{-kMaxBoxCoordinate, kMaxBoxCoordinate, 0, 0}));

    // The loader leaves the device's pictures shown or hidden as they were.
    for (int n = 0; n < kSkinPictureCount; ++n)
        EXPECT_EQ(panel.visible(idAt(n)), kComponents[static_cast<std::size_t>(n)].shownAtStart) << n;
    EXPECT_FALSE(panel.visible(Id::im_backdrop));
    EXPECT_FALSE(panel.visible(Id::im_backdrop_logo));
    EXPECT_FALSE(panel.visible(Id::btn_game_menu_background));
    EXPECT_FALSE(panel.visible(Id::btn_game_menu_top));
    EXPECT_EQ(panel[Id::btn_game_menu_background].box, (Box{0, 0, 36, 32}));
    // The backdrop's box follows the client size even in a window, where the backdrop stays
    // hidden.
    EXPECT_EQ(panel[Id::im_backdrop].box, (Box{0, 0, 320, 512}));
    EXPECT_TRUE(panel[Id::btn_set_top].stretch);
}

TEST_F(SkinLoad, FullscreenCoversTheScreenAndShiftsTheDevice)
{
    // BackdropDir is written with backslashes and without a trailing separator, and must still
    // lead to back.png. The TranspColor text is no number, so the empty problem list below also
    // proves that fullscreen does not read it.
    files.writeConfig(common("GameWidth=317\n") +
                      "[Fullscreen]\nBackdropDir=" + files.path("backdrops").replace('/', '\\').toUtf8() + "\n"
                      "BackdropFile=back.png\nBackdropStretch=1\nBgColor=$00332211\n"
                      "GameOffsetY=40\nLogoFile=logo.bmp\nLogoPosition=3\n"
                      "[VideoMode]\nTranspColor=not read in fullscreen\n"
                      "[Image1]\nFilename=frame.bmp\nLeft=5\nTop=6\nWidth=100\nHeight=50\n");
    const SkinLoadOutcome outcome = load(true);

    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join('\n').toStdString();
    EXPECT_EQ(window.clientWidth, 1024);
    EXPECT_EQ(window.clientHeight, 768);
    // The number holds red in its lowest byte: $00332211 gives red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(window.colour, QColor(0x11, 0x22, 0x33));
    EXPECT_FALSE(window.colourKey);
    // GameOffsetX is absent, so the device is centred: (1024 - 317) / 2 = 353, rounded down.
    // GameOffsetY comes from the file.
    EXPECT_EQ(window.gameOffset, QPoint(353, 40));

    // Left and Top are shifted by the game offset, 5 + 353 = 358 and 6 + 40 = 46; the size is
    // untouched. A component without a section gets a 0 x 0 box at the offset itself.
    EXPECT_EQ(panel[Id::im_background].box, (Box{358, 46, 100, 50}));
    EXPECT_EQ(panel[Id::im_background_screen_top].box, (Box{353, 40, 0, 0}));

    EXPECT_TRUE(panel.visible(Id::im_backdrop));
    EXPECT_TRUE(panel[Id::im_backdrop].stretch);
    EXPECT_EQ(panel[Id::im_backdrop].picture.size(), QSize(40, 30));
    EXPECT_EQ(panel[Id::im_backdrop].box, (Box{0, 0, 1024, 768}));

    EXPECT_TRUE(panel.visible(Id::im_backdrop_logo));
    // The logo is placed against the screen and not against the device: 1024 - 6 = 1018 and 768 -
    // 4 = 764. Its box takes the picture's size.
    EXPECT_EQ(panel[Id::im_backdrop_logo].box, (Box{1018, 764, 6, 4}));
    EXPECT_EQ(panel[Id::im_backdrop_logo].picture.pixel(0, 0), 0U);  // the logo is drawn transparently

    EXPECT_TRUE(panel.visible(Id::btn_game_menu_background));
    EXPECT_TRUE(panel.visible(Id::btn_game_menu_top));
    // The game menu button stays in the screen's corner; the game offset does not move it.
    EXPECT_EQ(panel[Id::btn_game_menu_background].box, (Box{0, 0, 36, 32}));
    EXPECT_EQ(panel[Id::btn_game_menu_top].box, (Box{0, 0, 36, 32}));
}

TEST_F(SkinLoad, LogoGoesToTheCornerItsPositionNames)
{
    struct Case {
        const char* position;
        Box expected;
    };
    const Case table[] = {
        {"0", {0, 0, 6, 4}},
        {"1", {1018, 0, 6, 4}},
        {"2", {0, 764, 6, 4}},
        {"3", {1018, 764, 6, 4}},
        {"7", {0, 0, 6, 4}},     // any other value leaves it where it is: first load, (0, 0)
        {"left", {1018, 0, 6, 4}},  // not a number: the default, top right
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.position);
        // Each row needs a new panel. Position 7 leaves the logo where it was, so with a shared
        // panel that row would see the place given by the row before.
        Panel fresh;
        WindowLook look;
        files.writeConfig(common() + "[Fullscreen]\nBackdropDir=" + files.path("backdrops").toUtf8() +
                          "\nLogoFile=logo.bmp\nLogoPosition=" + c.position + "\n");
        LoadGameSkin(fresh, look, true, SkinSource{files.config(), kScreen});
        EXPECT_EQ(fresh[Id::im_backdrop_logo].box, c.expected);
    }
    // After a load that placed it, another value keeps that place.
    files.writeConfig(common() + "[Fullscreen]\nBackdropDir=" + files.path("backdrops").toUtf8() +
                      "\nLogoFile=logo.bmp\nLogoPosition=3\n");
    // This load puts the logo at the bottom right, which is the place the next load has to leave
    // alone.
    load(true);
    files.writeConfig(common() + "[Fullscreen]\nBackdropDir=" + files.path("backdrops").toUtf8() +
                      "\nLogoFile=logo.bmp\nLogoPosition=7\n");
    load(true);
    EXPECT_EQ(panel[Id::im_backdrop_logo].box, (Box{1018, 764, 6, 4}));
}

TEST_F(SkinLoad, BadColourIsReportedAndTheRestStillLoads)
{
    files.writeConfig(common() + "[Fullscreen]\nBgColor=black\n[Image1]\nFilename=frame.bmp\n");
    const SkinLoadOutcome outcome = load(true);
    EXPECT_EQ(outcome.problems, QStringList{"'black' is not a valid integer value"});
    // The black is the fallback and does not come from the word: colour names are not understood,
    // as "pink" shows below, which ends as the default magenta. In both cases the load carries on
    // after reporting.
    EXPECT_EQ(window.colour, QColor(0, 0, 0));
    EXPECT_EQ(panel[Id::im_background].picture.size(), QSize(6, 4));

    files.writeConfig(common() + "[VideoMode]\nTranspColor=pink\n");
    EXPECT_EQ(load(false).problems, QStringList{"'pink' is not a valid integer value"});
    EXPECT_EQ(window.keyColour, QColor(255, 0, 255));
}

TEST_F(SkinLoad, NilKeepsWhatThePreviousLoadGave)
{
    files.writeConfig(common() + "[Fullscreen]\nBackdropDir=" + files.path("backdrops").toUtf8() +
                      "\nBackdropFile=back.png\n[Image1]\nFilename=frame.bmp\nLeft=1\n");
    load(true);
    // cacheKey() identifies the image data behind a QImage. An equal key after later loads shows
    // that the component still holds the same picture, whereas decoding the file again would give
    // a new key.
    const qint64 face = panel[Id::im_background].picture.cacheKey();
    const qint64 backdrop = panel[Id::im_backdrop].picture.cacheKey();
    EXPECT_FALSE(panel[Id::im_backdrop].stretch);  // BackdropStretch missing: natural size

    // Windowed: the backdrop is hidden; fullscreen again with "nil": it keeps its
    // picture and stays hidden, and no placeholder is made for a missing backdrop file.
    files.writeConfig(common() + "[Fullscreen]\nBackdropFile=nil\nLogoFile=missing.bmp\n"
                                 "[Image1]\nFilename=nil\nLeft=2\n[Image2]\nFilename=\n");
    load(false);
    EXPECT_FALSE(panel.visible(Id::im_backdrop));
    // The logo file does not exist, yet nothing is reported. Unlike a device component, the logo
    // gets no placeholder and stays hidden.
    EXPECT_EQ(load(true).problems, QStringList());
    EXPECT_EQ(panel[Id::im_background].picture.cacheKey(), face);
    // "nil" keeps only the picture; the box is still read anew. Left=2 plus the centring offset
    // 353 gives 355, and the absent Width and Height give 0.
    EXPECT_EQ(panel[Id::im_background].box, (Box{355, 0, 0, 0}));
    EXPECT_EQ(panel[Id::im_backdrop].picture.cacheKey(), backdrop);
    EXPECT_FALSE(panel.visible(Id::im_backdrop));
    EXPECT_TRUE(panel[Id::im_backdrop_logo].picture.isNull());
    EXPECT_FALSE(panel.visible(Id::im_backdrop_logo));

    // The same letters in capitals are a file name: this one does not exist.
    files.writeConfig(common() + "[Image1]\nFilename=NIL\n");
    load(false);
    expectMissingPicture(panel[Id::im_background].picture, true);
}

TEST_F(SkinLoad, WithoutConfigIniOnlyTheGameMenuIsSet)
{
    // No Config.ini is written in this test, so the path handed to the loader leads to nothing.
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen);
        Panel fresh;
        WindowLook look;
        const SkinLoadOutcome outcome = LoadGameSkin(fresh, look, fullscreen, SkinSource{files.config(), kScreen});
        EXPECT_TRUE(outcome.configMissing);
        EXPECT_TRUE(outcome.problems.isEmpty());
        // Without a configuration the fullscreen load keeps the windowed defaults too: the client
        // stays 317 x 656 instead of taking the screen's size, and the key colour stays on. The
        // menu's visibility is what differs between the two rounds.
        EXPECT_EQ(look.clientWidth, 317);
        EXPECT_EQ(look.clientHeight, 656);
        EXPECT_EQ(look.colour, QColor(Qt::white));
        EXPECT_TRUE(look.colourKey);
        for (int n = 0; n < kSkinPictureCount; ++n)
            EXPECT_TRUE(fresh[idAt(n)].picture.isNull());
        EXPECT_EQ(fresh.visible(Id::btn_game_menu_top), fullscreen);
        EXPECT_EQ(fresh.visible(Id::btn_game_menu_background), fullscreen);
        EXPECT_EQ(fresh[Id::btn_game_menu_background].box, (Box{0, 0, 36, 32}));
        EXPECT_EQ(fresh[Id::im_backdrop].box, (Box{0, 0, 317, 656}));
    }
    EXPECT_EQ(kConfigMissingMessage, "Configuration file (Config.ini) not found. Please reinstall the game.");
}

TEST_F(SkinLoad, UnlitSegmentsAreAnOpacityFrom0To100)
{
    // Covers an absent line, a key in other letter case with spaces around "=", values beyond both
    // ends (250 becomes 100, -5 becomes 0), text that falls back to 0, and hex: $14 is 20.
    const struct {
        const char* line;
        int opacity;
    } cases[] = {
        {"", 0}, {"UnlitSegments=30\n", 30}, {"unlitsegments = 12\n", 12}, {"UnlitSegments=100\n", 100},
        {"UnlitSegments=250\n", 100}, {"UnlitSegments=-5\n", 0}, {"UnlitSegments=faint\n", 0},
        {"UnlitSegments=$14\n", 20},
    };
    for (const auto& c : cases)
        for (bool fullscreen : {false, true}) {
            files.writeConfig(common(c.line));
            // Starts from a new look, so an opacity left by the case before cannot pass for this
            // one's.
            window = WindowLook{};
            load(fullscreen);
            EXPECT_EQ(window.unlitSegments, c.opacity) << c.line << (fullscreen ? " fullscreen" : " windowed");
        }
}

TEST_F(SkinLoad, RelativeDirectoriesStartAtTheWorkingDirectory)
{
    // The working directory belongs to the whole process, so it is kept here and put back once
    // both loads are done; otherwise later tests would run from the temporary folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.root()));
    // No trailing separator, Windows separators; an empty SkinDir is the root directory.
    files.writeConfig("[Common]\nSkinDir=skin\n[Image1]\nFilename=frame.bmp\n"
                      "[Fullscreen]\nBackdropDir=\nBackdropFile=" + files.path("backdrops\\back.png").mid(1).toUtf8() + "\n");
    // mid(1) above drops the leading slash of the absolute path. With the empty BackdropDir
    // standing for the root, the backdrop is found only if the two are joined again correctly.
    load(true);
    files.writeConfig("[Common]\nSkinDir=.\\skin\\\n[Image2]\nFilename=frame.bmp\n");
    load(false);
    QDir::setCurrent(before);
    // The second configuration has no [Image1], so this picture is the one the first load set,
    // still there after the second. The backdrop below comes from the first load as well.
    EXPECT_EQ(panel[Id::im_background].picture.size(), QSize(6, 4));
    EXPECT_EQ(panel[Id::im_background_screen_top].picture.size(), QSize(6, 4));
    EXPECT_EQ(panel[Id::im_backdrop].picture.size(), QSize(40, 30));
}

// Pictures left to decode after the load end as a load that decodes them at once:
// the same pictures, visibility and problems; only a file broken past its header is
// reported when the pictures are taken instead of by the load.
// A presentation switch loads the skin again; a picture file edited in between shows
// as edited, whether its size changed or only its content and time.
TEST_F(SkinLoad, APictureEditedBetweenLoadsIsReadAgain)
{
    const struct {
        const char* name;
        QSize size;
        bool later;  // the file's time set a second on, as an editor saving it would
    } cases[] = {
        {"same size, later", {6, 4}, true},
        {"another size", {7, 4}, false},
    };
    // The same file is named by two components, so both uses have to notice the edit.
    files.writeConfig(common() + "[Image1]\nFilename=edited.bmp\n[Image3]\nFilename=edited.bmp\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.writePicture(QStringLiteral("skin/edited.bmp"), solid(6, 4, Qt::blue), "BMP");
        load(false);
        // The checks read btn_game_a_down because it draws its picture whole. In the transparent
        // im_background, a picture of one colour would lose every pixel.
        ASSERT_EQ(panel[Id::btn_game_a_down].picture.pixel(1, 1), qRgb(0, 0, 255));

        files.writePicture(QStringLiteral("skin/edited.bmp"), solid(c.size.width(), c.size.height(), Qt::green), "BMP");
        // A 6 x 4 picture saved over another has the same length in bytes, so only its time shows
        // the change. Two saves in quick succession can carry the same time, so it is moved on by
        // a second. The 7 x 4 case needs no such help, as its length differs.
        if (c.later) {
            QFile edited(files.path(QStringLiteral("skin/edited.bmp")));
            // setFileTime() works only on an open file, and ReadWrite opens it without emptying
            // it.
            ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
            ASSERT_TRUE(edited.setFileTime(QDateTime::currentDateTime().addSecs(1), QFileDevice::FileModificationTime));
        }
        load(false);
        EXPECT_EQ(panel[Id::btn_game_a_down].picture.size(), c.size);
        EXPECT_EQ(panel[Id::btn_game_a_down].picture.pixel(1, 1), qRgb(0, 255, 0));
    }
}

TEST_F(SkinLoad, PicturesDecodedLaterEndAsOnesDecodedAtOnce)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solid(40, 30, Qt::blue).save(&buffer, "PNG");
    // The cut takes the 12-byte end chunk and some bytes before it. The header is whole, so the
    // load accepts the file and the damage shows only when the pixels are decoded.
    files.write(QStringLiteral("backdrops/cut.png"), png.left(png.size() - 20));
    files.write(QStringLiteral("backdrops/noise.png"), "this is no picture");
    const struct {
        const char* file;
        bool reportedLater;  // its problem comes when the pictures are taken
    } cases[] = {
        {"back.png", false},
        {"missing.png", false},
        {"noise.png", false},
        {"cut.png", true},
    };
    for (const auto& c : cases) {
        files.writeConfig(common() + "[Fullscreen]\nBackdropDir=" + files.path("backdrops").toUtf8() +
                          "\nBackdropFile=" + c.file + "\nLogoFile=logo.bmp\n"
                          "[Image1]\nFilename=frame.bmp\n[Image3]\nFilename=alpha.png\n[Image4]\nFilename=photo.JPEG\n"
                          "[Image16]\nFilename=broken.png\n[Image17]\nFilename=missing.png\n");
        Panel atOnce;
        WindowLook atOnceLook;
        // The reference load passes no LatePictures, so its pictures are decoded before it
        // returns.
        const QStringList expected =
            LoadGameSkin(atOnce, atOnceLook, true, SkinSource{files.config(), kScreen}).problems;

        LatePictures late;
        QStringList problems = LoadGameSkin(panel, window, true, SkinSource{files.config(), kScreen}, &late).problems;
        // Holds even when the backdrop is missing or broken, because the device's own pictures are
        // waiting too.
        EXPECT_TRUE(late.pending()) << c.file;
        // Fills in the waiting pictures and returns the problems found only in decoding them; the
        // panel can be compared only after this.
        const QStringList later = late.takeInto(panel);
        // broken.png is in each configuration, so an empty list here also shows that a file
        // without a readable header is reported by the load itself.
        EXPECT_EQ(later.isEmpty(), !c.reportedLater) << c.file;
        problems += later;
        EXPECT_FALSE(late.pending()) << c.file;

        // The same problems; one found late comes after the load's.
        QStringList sorted = problems, expectedSorted = expected;
        sorted.sort();
        expectedSorted.sort();
        EXPECT_EQ(sorted, expectedSorted) << c.file;
        for (int i = 0; i < kComponentCount; ++i) {
            const Id id = idAt(i);
            EXPECT_EQ(panel.visible(id), atOnce.visible(id)) << c.file << " " << info(id).name;
            // QImage compares pixel content, so two separately decoded pictures count as equal.
            EXPECT_EQ(panel[id].picture, atOnce[id].picture) << c.file << " " << info(id).name;
        }
        // The next case compares against a new atOnce panel, so this one must start afresh as
        // well; a backdrop left from the case before would make them differ.
        panel = Panel();
    }
}

TEST(SkinImageOrder, NumbersTheDevicePicturesInDeclarationOrder)
{
    const auto& order = SkinImageOrder();
    for (int n = 1; n <= kSkinPictureCount; ++n)
        EXPECT_EQ(order[static_cast<std::size_t>(n - 1)], idAt(n - 1));
    // The loop compares two orders that would shift together if a component were added or moved.
    // These two names pin [Image9] and [Image104] to fixed components and would catch that.
    EXPECT_EQ(info(order[8]).name, "btn_set_top");
    EXPECT_EQ(info(order[103]).name, "im_item_top_3_5");
}

TEST(MissingPicture, IsARedSquareWithABlackOutline)
{
    // The load tests recognise the placeholder with this same helper, so it is checked here
    // against the picture's source, once for each value of the flag.
    expectMissingPicture(MissingPicture(false), false);
    expectMissingPicture(MissingPicture(true), true);
}

} // namespace
} // namespace quibbler

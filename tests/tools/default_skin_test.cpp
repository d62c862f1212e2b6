// The default skin as the build wrote it: every picture the loader is told about
// exists, decodes and fills its box, and the boxes fit together as the window
// needs them to (click areas over pressed looks, digits the size of their cells,
// the glass overlay clear of the buttons, a hard outline against the key colour).

#include "SkinRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTextStream>

#include <map>

namespace {

using quibbler::Id;
using Sections = std::map<QString, std::map<QString, QString>>;

// Returns the file as section, key and value, all trimmed. A file that can't be opened gives an
// empty result, which the tests meet as missing sections. Of a repeated key the last value stays,
// and keys above the first header land under an empty section name.
Sections readIni(const QString& path)
{
    Sections sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The brackets are cut off: "[Image12]" has 9 characters, and 7 of them from position 1
        // give "Image12". A value may hold further equals signs, since only the first one splits
        // the line.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2);
        else if (const auto eq = line.indexOf(QLatin1Char('=')); eq > 0)
            sections[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return sections;
}

QString appDir() { return QStringLiteral(QUIBBLER_TEST_APP_DIR); }

// A format folder ("Graphics\Skin\") as a path on this system.
QString folder(const QString& formatDir)
{
    return QDir(appDir()).filePath(QString(formatDir).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

class DefaultSkin : public ::testing::Test {
protected:
    // Read once for the whole suite and shared by its tests through ini_. Lookups with [] add an
    // empty section when one is missing, so the tests need explicit checks to notice that.
    static void SetUpTestSuite() { ini_ = readIni(QDir(appDir()).filePath(QStringLiteral("Config.ini"))); }

    static const std::map<QString, QString>& image(Id id)
    {
        // Section numbers start at 1 and the indexes of ids at 0, so index 0 is [Image1].
        return ini_[QStringLiteral("Image%1").arg(quibbler::index(id) + 1)];
    }
    static QRect box(Id id)
    {
        // A missing key makes at() throw, which fails the test; a value that is no number becomes
        // 0, which for a width or height shows up as an empty box.
        const auto& s = image(id);
        return {s.at(QStringLiteral("Left")).toInt(), s.at(QStringLiteral("Top")).toInt(),
                s.at(QStringLiteral("Width")).toInt(), s.at(QStringLiteral("Height")).toInt()};
    }
    static QImage picture(Id id)
    {
        return QImage(QDir(folder(ini_[QStringLiteral("Common")][QStringLiteral("SkinDir")]))
                          .filePath(image(id).at(QStringLiteral("Filename"))));
    }
    static std::string name(Id id) { return std::string(quibbler::info(id).name); }

    static inline Sections ini_;
};

TEST_F(DefaultSkin, EveryImageSectionNamesAPictureOfItsBoxOrIsABoxOnly)
{
    auto& common = ini_[QStringLiteral("Common")];
    const QRect device(0, 0, common[QStringLiteral("GameWidth")].toInt(), common[QStringLiteral("GameHeight")].toInt());
    ASSERT_FALSE(device.isEmpty()) << "no [Common] GameWidth/GameHeight in " << appDir().toStdString();

    for (int n = 0; n < quibbler::kSkinPictureCount; ++n) {
        const Id id = quibbler::idAt(n);
        SCOPED_TRACE(name(id));
        const auto& section = image(id);
        ASSERT_EQ(section.size(), 5u);
        const QRect b = box(id);
        EXPECT_FALSE(b.isEmpty());
        EXPECT_TRUE(device.contains(b));
        if (quibbler::skingen::isBoxOnly(id)) {
            EXPECT_EQ(section.at(QStringLiteral("Filename")), QStringLiteral("nil"));
            continue;
        }
        const QImage p = picture(id);
        ASSERT_FALSE(p.isNull()) << "cannot decode " << section.at(QStringLiteral("Filename")).toStdString();
        EXPECT_EQ(p.size(), b.size());
    }
}

TEST_F(DefaultSkin, BoxesFitTogetherAsTheWindowDrawsThem)
{
    for (const auto& [down, top] : {std::pair{Id::btn_game_a_down, Id::btn_game_a_top},
                                    {Id::btn_game_b_down, Id::btn_game_b_top}, {Id::btn_time_down, Id::btn_time_top},
                                    {Id::btn_left_down, Id::btn_left_top}, {Id::btn_right_down, Id::btn_right_top}}) {
        // Pressed and released looks must cover the same pixels. Boxes that merely touch do not
        // intersect: one at left 0 with width 10 ends at column 9 and leaves column 10 free.
        EXPECT_EQ(box(down), box(top)) << name(down);
        // The glass overlay lies above the buttons: over one it would take its clicks.
        EXPECT_FALSE(box(Id::im_background_screen_top).intersects(box(top))) << name(top);
    }
    EXPECT_FALSE(box(Id::im_background_screen_top).intersects(box(Id::btn_set_top)));

    for (const Id cell : {Id::im_panel_digit_pos_2, Id::im_panel_digit_pos_3, Id::im_panel_digit_pos_4})
        EXPECT_EQ(box(cell).size(), box(Id::im_panel_digit_pos_1).size()) << name(cell);
    // Cells 1 to 4 were just compared in size, so cell 1 stands for them all; cell 5 sets the size
    // of the small digits.
    for (int d = 0; d < 10; ++d) {
        // Needs the ten number ids to follow one another in digit order: digit 7 is the id 7
        // places after im_panel_number_0.
        const Id big = quibbler::idAt(quibbler::index(Id::im_panel_number_0) + d);
        const Id small = quibbler::idAt(quibbler::index(Id::im_panel_number_small_0) + d);
        EXPECT_EQ(picture(big).size(), box(Id::im_panel_digit_pos_1).size()) << name(big);
        EXPECT_EQ(picture(small).size(), box(Id::im_panel_digit_pos_5).size()) << name(small);
    }
}

TEST_F(DefaultSkin, DeviceOutlineIsHardAgainstTheKeyColour)
{
    const QImage background = picture(Id::im_background).convertToFormat(QImage::Format_ARGB32);
    // A null picture has no pixels, so the count below would be 0 and the test would pass.
    ASSERT_FALSE(background.isNull());
    int partial = 0;
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x) {
            const int alpha = qAlpha(background.pixel(x, y));
            // Adds 1 for a half-covered pixel: alpha 0 and 255 add nothing, alpha 128 does.
            // Counting first gives one message with the number of bad pixels.
            partial += alpha != 0 && alpha != 255;
        }
    EXPECT_EQ(partial, 0);
}

// The faint unlit segments are the user's choice: the shipped skin names the key, so
// it can be found, and leaves them off.
TEST_F(DefaultSkin, UnlitSegmentsAreNamedAndOff)
{
    const auto& common = ini_[QStringLiteral("Common")];
    ASSERT_TRUE(common.count(QStringLiteral("UnlitSegments"))) << "no [Common] UnlitSegments";
    EXPECT_EQ(common.at(QStringLiteral("UnlitSegments")), QStringLiteral("0"));
}

TEST_F(DefaultSkin, FullscreenPicturesExist)
{
    const auto& fullscreen = ini_[QStringLiteral("Fullscreen")];
    const QDir backdrops(folder(fullscreen.at(QStringLiteral("BackdropDir"))));
    for (const char* key : {"BackdropFile", "LogoFile"}) {
        SCOPED_TRACE(key);
        // A file that is absent and one that can't be decoded both give a null image.
        EXPECT_FALSE(QImage(backdrops.filePath(fullscreen.at(QString::fromLatin1(key)))).isNull());
    }
}

} // namespace

// The windows' built-in pictures: the pixels that other code and the user rely on.

#include "artgen/WindowArtPainters.h"

#include <QGuiApplication>
#include <QPoint>
#include <QSet>

#include <string>

#include <gtest/gtest.h>

namespace {

using quibbler::art::ManualGlyph;

QColor rgbAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// --- Game menu ----------------------------------------------------------------

TEST(GameMenuPicture, HeaderIsOpaqueAndPanelIsEightyPercentBlack)
{
    const QImage menu = quibbler::artgen::gameMenuPicture();
    ASSERT_EQ(menu.size(), QSize(256, 512));
    ASSERT_EQ(menu.format(), QImage::Format_ARGB32_Premultiplied);
    // ASSERT stops at the first wrong pixel, so one broken area gives one message with its
    // coordinates instead of up to 131072 of them (256 x 512).
    for (int y = 0; y < menu.height(); ++y)
        for (int x = 0; x < menu.width(); ++x) {
            // QColor equality takes alpha into account. The panel's black survives premultiplied
            // storage exactly, since zero times any alpha is zero, so (0, 0, 0, 204) can be
            // compared without tolerance; 204 is 80 percent of 255.
            const QColor c = menu.pixelColor(x, y);
            if (y < 32)
                ASSERT_EQ(c.alpha(), 255) << x << "," << y;
            else
                ASSERT_EQ(c, QColor(0, 0, 0, 204)) << x << "," << y;
        }
}

TEST(GameMenuPicture, MenuSymbolIsThreeOnePixelLinesTwentyWide)
{
    const QImage menu = quibbler::artgen::gameMenuPicture();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 36; ++x) {
            // Both ends count: columns 8 to 27 are 20 pixels, and the rows lie 5 apart, so four
            // black rows separate the lines.
            const bool onLine = (y == 10 || y == 15 || y == 20) && x >= 8 && x <= 27;
            ASSERT_EQ(rgbAt(menu, x, y), onLine ? QColor(Qt::white) : QColor(Qt::black)) << x << "," << y;
        }
}

// --- Manual buttons -------------------------------------------------------------

const QColor kLightOuter(192, 192, 255);
const QColor kLightInner(128, 128, 255);
const QColor kDarkOuter(0, 0, 0);
const QColor kDarkInner(0, 0, 192);

// One sampled border pixel with its colour in both states. Pressing swaps light for dark but keeps
// the ring: (8, 0) on the outer ring goes from the light outer colour to the dark outer one, not
// to an inner shade.
struct BevelPixel {
    QPoint at;
    QColor released;
    QColor pressed;
};

// Both rings on all four sides, and the two corners where light meets dark.
const BevelPixel kBevel[] = {
    {{8, 0}, kLightOuter, kDarkOuter},   {{0, 6}, kLightOuter, kDarkOuter},
    {{8, 13}, kDarkOuter, kLightOuter},  {{15, 6}, kDarkOuter, kLightOuter},
    {{8, 1}, kLightInner, kDarkInner},   {{1, 6}, kLightInner, kDarkInner},
    {{8, 12}, kDarkInner, kLightInner},  {{14, 6}, kDarkInner, kLightInner},
    {{0, 0}, kLightOuter, kDarkOuter},   {{15, 13}, kDarkOuter, kLightOuter},
    {{1, 1}, kLightInner, kDarkInner},   {{14, 12}, kDarkInner, kLightInner},
};

// Finds the glyph by colour alone. Only fully opaque pure white counts, so a smoothed glyph edge
// would be left out here and then fail the check for the blue face below.
QSet<QPoint> whitePixels(const QImage& image)
{
    QSet<QPoint> white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                white.insert(QPoint(x, y));
    return white;
}

class ManualButton : public testing::TestWithParam<ManualGlyph> {};

TEST_P(ManualButton, BevelIsReversedWhenPressed)
{
    const QImage released = quibbler::artgen::manualButton(GetParam(), false);
    const QImage pressed = quibbler::artgen::manualButton(GetParam(), true);
    ASSERT_EQ(released.size(), QSize(16, 14));
    ASSERT_EQ(pressed.size(), QSize(16, 14));
    for (const BevelPixel& p : kBevel) {
        EXPECT_EQ(rgbAt(released, p.at.x(), p.at.y()), p.released) << "released " << p.at.x() << "," << p.at.y();
        EXPECT_EQ(rgbAt(pressed, p.at.x(), p.at.y()), p.pressed) << "pressed " << p.at.x() << "," << p.at.y();
    }
}

TEST_P(ManualButton, GlyphMovesOnePixelRightAndDownOnTheBlueFace)
{
    const QImage released = quibbler::artgen::manualButton(GetParam(), false);
    const QImage pressed = quibbler::artgen::manualButton(GetParam(), true);
    const QSet<QPoint> glyph = whitePixels(released);
    // Without this a picture with no glyph would pass: an empty set shifted is still empty and
    // equals the other empty set.
    ASSERT_FALSE(glyph.isEmpty());

    // If (5, 6) is white when released, (6, 7) must be white when pressed. Comparing whole sets
    // also catches white pixels that appear or vanish between the two pictures.
    QSet<QPoint> shifted;
    for (const QPoint& p : glyph)
        shifted.insert(p + QPoint(1, 1));
    EXPECT_EQ(whitePixels(pressed), shifted);

    // Everything inside the bevel that is not glyph is the blue face.
    for (const QImage* image : {&released, &pressed}) {
        const QSet<QPoint> white = whitePixels(*image);
        for (int y = 2; y <= 11; ++y)
            for (int x = 2; x <= 13; ++x)
                if (!white.contains(QPoint(x, y))) {
                    ASSERT_EQ(rgbAt(*image, x, y), QColor(0, 0, 255)) << x << "," << y;
                }
        // The glyph must stay off the two-pixel border in both states. As pressing moves it by
        // one, the released glyph can reach no further than column 12 and row 10.
        for (const QPoint& p : white)
            ASSERT_TRUE(p.x() >= 2 && p.x() <= 13 && p.y() >= 2 && p.y() <= 11) << p.x() << "," << p.y();
    }
}

// Supplies the suffix of each test's name, which GoogleTest requires to be unique and free of
// punctuation. Close leaves the switch so that the function returns a name on every path.
std::string glyphName(const testing::TestParamInfo<ManualGlyph>& info)
{
    switch (info.param) {
    case ManualGlyph::Left:
        return "Left";
    case ManualGlyph::Right:
        return "Right";
    case ManualGlyph::Close:
        break;
    }
    return "Close";
}

INSTANTIATE_TEST_SUITE_P(AllGlyphs, ManualButton,
                         testing::Values(ManualGlyph::Left, ManualGlyph::Right, ManualGlyph::Close), glyphName);

// --- The shipped pictures ---------------------------------------------------------

// What the program reads from its resources is what the painters drew, to the pixel.
TEST(ShippedPictures, AreThePaintedOnes)
{
    namespace art = quibbler::art;
    namespace artgen = quibbler::artgen;
    const struct {
        const char* what;
        QImage shipped;
        QImage painted;
    } cases[] = {
        {"game menu", art::gameMenuPicture(), artgen::gameMenuPicture()},
        {"left", art::manualButton(ManualGlyph::Left, false), artgen::manualButton(ManualGlyph::Left, false)},
        {"left pressed", art::manualButton(ManualGlyph::Left, true), artgen::manualButton(ManualGlyph::Left, true)},
        {"right", art::manualButton(ManualGlyph::Right, false), artgen::manualButton(ManualGlyph::Right, false)},
        {"right pressed", art::manualButton(ManualGlyph::Right, true), artgen::manualButton(ManualGlyph::Right, true)},
        {"close", art::manualButton(ManualGlyph::Close, false), artgen::manualButton(ManualGlyph::Close, false)},
        {"close pressed", art::manualButton(ManualGlyph::Close, true), artgen::manualButton(ManualGlyph::Close, true)},
        {"play", art::playButton(true), artgen::playButton(true)},
        {"play disabled", art::playButton(false), artgen::playButton(false)},
        {"tip jar", art::tipJarButton(), artgen::tipJarButton()},
        {"portrait", art::portrait(), artgen::portrait()},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.shipped.isNull()) << c.what;
        // Checked apart from the pixels, because QImage equality can fail on a difference of
        // format alone.
        EXPECT_EQ(c.shipped.format(), QImage::Format_ARGB32_Premultiplied) << c.what;
        EXPECT_EQ(c.shipped, c.painted) << c.what;
    }
    EXPECT_EQ(art::devicePicture().height(), 160);
    EXPECT_EQ(art::icon().size(), QSize(256, 256));
}

} // namespace

int main(int argc, char** argv)
{
    // The pictures need fonts, hence a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the variable must be set before it; a
    // value set by the user is kept. The object must also live until the tests have run. Qt and
    // GoogleTest each take their own options out of argc and argv.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

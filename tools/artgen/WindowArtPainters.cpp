#include "artgen/WindowArtPainters.h"

#include "base/Look.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <array>
#include <string_view>

namespace quibbler::artgen {

using art::ManualGlyph;

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;


QImage blankImage(int width, int height, QColor fill = Qt::transparent)
{
    QImage image(width, height, kFormat);
    image.fill(fill);
    return image;
}

QFont sansFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = look::font(pixelSize);
    // Grey-scale smoothing only, so that measured ink is the ink drawn on any target.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setWeight(weight);
    return font;
}

// The rectangle of the pixels that the text actually inks when drawn with its
// baseline at (0, ascent), measured rather than taken from font metrics so
// that the placement holds for whichever face the system supplies.
QRect inkBounds(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage scratch = blankImage(metrics.horizontalAdvance(text) + 8, metrics.height() + 8);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(scratch.pixel(x, y)) != 0)
                ink |= QRect(x - 4, y - 4, 1, 1);
    return ink;
}

// --- Game menu ------------------------------------------------------------

constexpr int kMenuWidth = 256;
constexpr int kMenuHeight = 512;
constexpr int kMenuHeaderRows = 32;
constexpr int kPanelAlpha = 204; // 80 % opaque
constexpr std::array kMenuSymbolRows{10, 15, 20};
constexpr int kMenuSymbolLeft = 8;
constexpr int kMenuSymbolLength = 20;
constexpr int kMenuTextLeft = 36;
constexpr int kMenuTextTop = 9;
constexpr int kMenuTextBottom = 20;

void drawMenuCaption(QImage& image)
{
    const QString caption = QStringLiteral("Game menu");
    const int rows = kMenuTextBottom - kMenuTextTop + 1;
    // The largest size whose letters fit the band beside the symbol.
    QFont font = sansFont(16);
    QRect ink = inkBounds(caption, font);
    while (ink.height() > rows && font.pixelSize() > 6) {
        font.setPixelSize(font.pixelSize() - 1);
        ink = inkBounds(caption, font);
    }
    const int top = kMenuTextTop + (rows - ink.height()) / 2;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(kMenuTextLeft - ink.left(), top - ink.top() + QFontMetrics(font).ascent()),
                     caption);
}

// --- Manual buttons ---------------------------------------------------------

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
const QColor kButtonFace(0, 0, 255);
const QColor kBevelLightOuter(192, 192, 255);
const QColor kBevelLightInner(128, 128, 255);
const QColor kBevelDarkOuter(0, 0, 0);
const QColor kBevelDarkInner(0, 0, 192);

struct Glyph {
    std::array<std::string_view, 8> rows; // '#' is a white pixel
    int left;                             // column of the released look
};

// The glyphs sit on the 12 x 10 face (columns 2..13, rows 2..11) with space
// for the one-pixel shift of the pressed look. The two chevrons are mirror
// images of each other about the face's centre.
constexpr int kGlyphTop = 3;
constexpr Glyph kLeftChevron{{"...##", "..##.", ".##..", "##...", "##...", ".##..", "..##.", "...##"}, 5};
constexpr Glyph kRightChevron{{"##...", ".##..", "..##.", "...##", "...##", "..##.", ".##..", "##..."}, 6};
constexpr Glyph kCross{{"##....##", ".##..##.", "..####..", "...##...", "...##...", "..####..", ".##..##.", "##....##"},
                       4};

const Glyph& glyphFor(ManualGlyph glyph)
{
    switch (glyph) {
    case ManualGlyph::Left:
        return kLeftChevron;
    case ManualGlyph::Right:
        return kRightChevron;
    case ManualGlyph::Close:
        break;
    }
    return kCross;
}

// A Windows-style two-pixel bevel: the top and left lines stop one pixel short
// of the far corner, which the bottom and right lines own.
void drawBevel(QImage& image, QColor topLeftOuter, QColor topLeftInner, QColor bottomRightOuter,
               QColor bottomRightInner)
{
    const int right = kButtonWidth - 1;
    const int bottom = kButtonHeight - 1;
    for (int ring = 0; ring < 2; ++ring) {
        const QRgb light = (ring == 0 ? topLeftOuter : topLeftInner).rgb();
        const QRgb dark = (ring == 0 ? bottomRightOuter : bottomRightInner).rgb();
        for (int x = ring; x <= right - ring; ++x) {
            image.setPixel(x, ring, x < right - ring ? light : dark);
            image.setPixel(x, bottom - ring, dark);
        }
        for (int y = ring; y <= bottom - ring; ++y) {
            image.setPixel(ring, y, y < bottom - ring ? light : dark);
            image.setPixel(right - ring, y, dark);
        }
    }
}

// --- Start dialog buttons ---------------------------------------------------

constexpr int kDialogButtonWidth = 107;
constexpr int kDialogButtonHeight = 30;

struct ButtonColours {
    QColor top, middle, bottom, border, ink;
};

const ButtonColours kBlueButton{{48, 108, 184}, {22, 70, 134}, {10, 44, 92}, {4, 24, 52}, Qt::white};
const ButtonColours kGreyButton{{190, 190, 190}, {160, 160, 160}, {140, 140, 140}, {112, 112, 112},
                                {232, 232, 232}};

QImage roundedButton(const ButtonColours& colours)
{
    QImage image = blankImage(kDialogButtonWidth, kDialogButtonHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0.5, 0.5, kDialogButtonWidth - 1.0, kDialogButtonHeight - 1.0);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, colours.top);
    fill.setColorAt(0.5, colours.middle);
    fill.setColorAt(1.0, colours.bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(colours.border, 1.0));
    painter.drawRoundedRect(body, 8.0, 8.0);
    // A faint gloss along the upper half.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 34));
    painter.drawRoundedRect(QRectF(2.0, 2.0, kDialogButtonWidth - 4.0, 12.0), 6.0, 6.0);
    return image;
}

// Draws an icon of `iconWidth` pixels followed by the caption, the pair
// centred on the button; `drawIcon` receives the icon's left edge.
template <typename DrawIcon>
void drawIconAndCaption(QImage& image, const QString& caption, QColor ink, int iconWidth, DrawIcon drawIcon)
{
    constexpr int kGap = 7;
    const QFont font = sansFont(15, QFont::Bold);
    const QRect captionInk = inkBounds(caption, font);
    const int total = iconWidth + kGap + captionInk.width();
    const int left = (kDialogButtonWidth - total) / 2;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawIcon(painter, left);
    painter.setFont(font);
    painter.setPen(ink);
    const int textTop = (kDialogButtonHeight - captionInk.height()) / 2;
    const QPoint baseline(left + iconWidth + kGap - captionInk.left(),
                          textTop - captionInk.top() + QFontMetrics(font).ascent());
    painter.drawText(baseline, caption);
}

// --- Portrait -----------------------------------------------------------------

constexpr int kPortraitWidth = 116;
constexpr int kPortraitHeight = 160;
const QColor kLcdGlass(182, 194, 164);
const QColor kLcdGhost(166, 178, 150); // unlit segments, faintly visible as on a real panel
const QColor kLcdInk(34, 40, 34);

// A tiny LCD scene: the top figure, items coming down three lanes, the hero
// at the bottom and a score, drawn as dark segments on the greenish glass,
// with the unlit places of the figures faintly visible as on a real panel.
void drawLcdScene(QPainter& painter, const QRectF& glass)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLcdGlass);
    painter.drawRoundedRect(glass, 2.0, 2.0);

    const auto segment = [&](QRectF r, bool lit) {
        painter.setBrush(lit ? kLcdInk : kLcdGhost);
        painter.drawRoundedRect(r.translated(glass.topLeft()), 1.0, 1.0);
    };
    // A little figure with its arms out, centred on x.
    const auto figure = [&](qreal x, qreal top, bool lit) {
        painter.setBrush(lit ? kLcdInk : kLcdGhost);
        painter.drawEllipse(QRectF(x - 2.5, top, 5.0, 5.0).translated(glass.topLeft()));
        segment(QRectF(x - 3.5, top + 6.0, 7.0, 6.0), lit);
        segment(QRectF(x - 7.0, top + 6.5, 3.0, 2.0), lit);
        segment(QRectF(x + 4.0, top + 6.5, 3.0, 2.0), lit);
        segment(QRectF(x - 3.0, top + 12.5, 2.5, 2.5), lit);
        segment(QRectF(x + 0.5, top + 12.5, 2.5, 2.5), lit);
    };
    // A seven-segment digit, its segments a to g lit where `lit` has a '1'.
    const auto digit = [&](qreal x, std::string_view lit) {
        const std::array<QRectF, 7> parts{QRectF(x + 1, 3, 3, 1), QRectF(x + 4, 4, 1, 2.5), QRectF(x + 4, 7.5, 1, 2.5),
                                          QRectF(x + 1, 10, 3, 1), QRectF(x, 7.5, 1, 2.5),   QRectF(x, 4, 1, 2.5),
                                          QRectF(x + 1, 6.5, 3, 1)};
        for (std::size_t i = 0; i < parts.size(); ++i)
            segment(parts[i], lit[i] == '1');
    };
    digit(39.0, "0110000");
    digit(45.0, "1101101");
    digit(51.0, "1111110");

    constexpr std::array<qreal, 3> kLaneX{11.0, 29.0, 47.0};
    figure(kLaneX[1], 2.0, true);

    // Six steps per lane, fanning out towards the hero; two items under way.
    constexpr std::array<int, 3> kLitStep{3, 5, 0};
    for (std::size_t lane = 0; lane < kLaneX.size(); ++lane) {
        const qreal spread = (static_cast<qreal>(lane) - 1.0) * 1.6;
        for (int step = 1; step <= 6; ++step) {
            const QPointF at(kLaneX[lane] - 1.5 + spread * (step - 1) - spread * 3.0, 19.0 + 4.2 * (step - 1));
            segment(QRectF(at, QSizeF(3.0, 3.0)), step == kLitStep[lane]);
        }
    }

    for (std::size_t lane = 0; lane < kLaneX.size(); ++lane)
        figure(kLaneX[lane], 44.0, lane == 1);
}

void drawHandheld(QPainter& painter)
{
    const QRectF body(21.5, 10.5, 73.0, 106.0);
    QLinearGradient shell(body.topLeft(), body.bottomRight());
    shell.setColorAt(0.0, QColor(238, 238, 232));
    shell.setColorAt(1.0, QColor(198, 200, 196));
    painter.setPen(QPen(QColor(4, 22, 46), 1.0));
    painter.setBrush(shell);
    painter.drawRoundedRect(body, 9.0, 9.0);

    // A blue band across the top of the shell, the project's colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 82, 148));
    painter.drawRect(QRectF(22.0, 17.0, 72.0, 3.0));

    // Screen bezel and glass.
    const QRectF bezel(28.0, 24.0, 60.0, 66.0);
    painter.setBrush(QColor(52, 56, 66));
    painter.drawRoundedRect(bezel, 4.0, 4.0);
    drawLcdScene(painter, QRectF(bezel.left() + 1.0, bezel.top() + 2.0, 58.0, 60.0));

    // Left and right buttons, and the two game buttons.
    painter.setBrush(QColor(60, 64, 74));
    painter.drawEllipse(QRectF(30.0, 97.0, 9.0, 9.0));
    painter.drawEllipse(QRectF(42.0, 97.0, 9.0, 9.0));
    painter.setBrush(QColor(214, 64, 48));
    painter.drawRoundedRect(QRectF(64.0, 96.0, 18.0, 4.5), 2.0, 2.0);
    painter.drawRoundedRect(QRectF(64.0, 103.0, 18.0, 4.5), 2.0, 2.0);
}

void drawLettering(QPainter& painter)
{
    const QRect title(0, 119, kPortraitWidth, 24);
    painter.setFont(sansFont(20, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Quibbler"));

    QFont small = sansFont(9, QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter.setFont(small);
    painter.setPen(QColor(150, 186, 230));
    painter.drawText(QRect(0, 142, kPortraitWidth, 12), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("SIMULATOR"));
}

} // namespace

QImage gameMenuPicture()
{
    QImage image = blankImage(kMenuWidth, kMenuHeight, QColor(0, 0, 0, kPanelAlpha));
    const QRgb black = qRgba(0, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 0; y < kMenuHeaderRows; ++y)
        for (int x = 0; x < kMenuWidth; ++x)
            image.setPixel(x, y, black);
    for (int row : kMenuSymbolRows)
        for (int x = kMenuSymbolLeft; x < kMenuSymbolLeft + kMenuSymbolLength; ++x)
            image.setPixel(x, row, white);
    drawMenuCaption(image);
    return image;
}

QImage manualButton(ManualGlyph glyph, bool pressed)
{
    QImage image = blankImage(kButtonWidth, kButtonHeight, kButtonFace);
    if (pressed)
        drawBevel(image, kBevelDarkOuter, kBevelDarkInner, kBevelLightOuter, kBevelLightInner);
    else
        drawBevel(image, kBevelLightOuter, kBevelLightInner, kBevelDarkOuter, kBevelDarkInner);

    const Glyph& shape = glyphFor(glyph);
    const int shift = pressed ? 1 : 0;
    for (std::size_t row = 0; row < shape.rows.size(); ++row)
        for (std::size_t col = 0; col < shape.rows[row].size(); ++col)
            if (shape.rows[row][col] == '#')
                image.setPixel(shape.left + static_cast<int>(col) + shift, kGlyphTop + static_cast<int>(row) + shift,
                               qRgb(255, 255, 255));
    return image;
}

QImage playButton(bool enabled)
{
    const ButtonColours& colours = enabled ? kBlueButton : kGreyButton;
    QImage image = roundedButton(colours);
    drawIconAndCaption(image, QStringLiteral("Play"), colours.ink, 10, [&](QPainter& painter, int left) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.ink);
        painter.drawPolygon(QPolygonF({QPointF(left, 8.5), QPointF(left + 10.0, 15.0), QPointF(left, 21.5)}));
    });
    return image;
}

QImage tipJarButton()
{
    QImage image = roundedButton(kBlueButton);
    drawIconAndCaption(image, QStringLiteral("Tip jar"), kBlueButton.ink, 12, [](QPainter& painter, int left) {
        const qreal x = left;
        // Lid, then the glass with a coin inside.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 214, 236));
        painter.drawRoundedRect(QRectF(x + 1.5, 6.5, 9.0, 3.0), 1.0, 1.0);
        QPainterPath glass;
        glass.addRoundedRect(QRectF(x + 0.5, 10.0, 11.0, 13.5), 3.0, 3.0);
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.setPen(QPen(QColor(235, 242, 252), 1.2));
        painter.drawPath(glass);
        painter.setPen(QPen(QColor(150, 100, 10), 0.8));
        painter.setBrush(QColor(255, 204, 64));
        painter.drawEllipse(QRectF(x + 2.5, 15.0, 7.0, 7.0));
    });
    return image;
}

QImage portrait()
{
    QImage image = blankImage(kPortraitWidth, kPortraitHeight, look::kNavy);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawHandheld(painter);
    drawLettering(painter);
    return image;
}

} // namespace quibbler::artgen

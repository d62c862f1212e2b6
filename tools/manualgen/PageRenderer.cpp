/*
 * Turns one parsed page into a picture in two passes: PageLayout first measures and places the
 * text, and painting starts only when all of it fits. While laying out, y_ runs down the page as
 * the top of the next free space; place() stores each text at that height and moves y_ on, and the
 * finished pieces wait in placed_ and bullets_ for paint(). A title, column or page that overflows
 * ends in an error message and an empty image. layOut() must run once, before paint(), since its
 * results accumulate in the members.
 */
#include "PageRenderer.h"

#include "base/Look.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace manualgen {
namespace {

// Page geometry. The viewer outlines the window with a black line, puts its
// close button at the top right and its arrows at the bottom corners, each
// 16 x 14 and 4 pixels from the edges; the title bar and the footer leave
// those places free of text.
constexpr QRect kTitleBar(1, 1, kPageWidth - 2, 27);
// The title gets 452 - 12 = 440 pixels; renderPage refuses a wider one.
constexpr int kTitleLeft = 12;
constexpr int kTitleRight = kPageWidth - 28; // clear of the close button at x 460
constexpr int kBodyLeft = 18;
constexpr int kBodyRight = kPageWidth - 18;
constexpr int kBodyTop = 38;
// Text may fill the 293 pixels from 38 to 331, which keeps it above the footer rule at 335.
constexpr int kBodyBottom = 331;
constexpr int kFooterRule = 335;
// An arrow 14 high and 4 from the edge covers 342 to 356, so its middle is 349, or 360 - 11.
constexpr int kPageNumberMiddle = kPageHeight - 11; // level with the arrow buttons

constexpr int kBulletIndent = 16;
constexpr int kTermGap = 12;
constexpr int kMaxTermWidth = 190;
constexpr int kParagraphGap = 6;
constexpr int kItemGap = 3;
constexpr int kHeadingGapBefore = 8;
constexpr int kHeadingGapAfter = 3;

const QColor kHeadingColour(24, 82, 148);
const QColor kTextColour(28, 28, 32);
const QColor kMutedColour(104, 110, 120);
const QColor kRuleColour(200, 208, 220);

QFont pageFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    // Sized in pixels, not points, so that the screen resolution does not change the line breaks.
    // The families are the ones main() requires before it renders anything.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

const QFont& bodyFont()
{
    // Created at the first call rather than at program start, when the QGuiApplication that fonts
    // depend on would not exist yet.
    static const QFont font = pageFont(13);
    return font;
}

// A piece of text laid out in a column, ready to be drawn at its place.
struct Placed {
    // Held by pointer because a QTextLayout can be neither copied nor moved, while the vector
    // moves its elements as it grows.
    std::unique_ptr<QTextLayout> layout;
    QPointF at;
    QColor colour;
};

class PageLayout {
public:
    explicit PageLayout(const Page& page) : page_(page) {}

    // Lays out every block from the top of the body; false (with error_ set)
    // when something does not fit.
    bool layOut()
    {
        const auto& blocks = page_.blocks;
        for (std::size_t i = 0; i < blocks.size() && error_.isEmpty(); ++i) {
            const Block& block = blocks[i];
            // The gap is added before the block is placed, so nothing is added below the last one,
            // apart from the fixed gap under a heading.
            y_ += gapBefore(i);
            switch (block.kind) {
            case BlockKind::Heading:
                place(block.text, pageFont(14, QFont::Bold), kBodyLeft, kBodyRight - kBodyLeft, kHeadingColour);
                y_ += kHeadingGapAfter;
                break;
            case BlockKind::Paragraph:
                place(block.text, bodyFont(), kBodyLeft, kBodyRight - kBodyLeft, kTextColour);
                break;
            case BlockKind::Bullet:
                // Recorded before place() moves y_ on, so the dot belongs to the first line of the
                // item.
                bullets_.push_back(QPointF(kBodyLeft + 3, y_));
                place(block.text, bodyFont(), kBodyLeft + kBulletIndent, kBodyRight - kBodyLeft - kBulletIndent,
                      kTextColour);
                break;
            case BlockKind::Row:
                placeRow(block, i);
                break;
            }
        }
        if (!error_.isEmpty())
            return false;
        // Ending exactly at 331 still fits. An end at 340 reports 302 pixels needed, 293 free and
        // 9 too many. A text too wide for its column is reported instead of this, as it stops the
        // loop early.
        if (y_ > kBodyBottom) {
            error_ = QStringLiteral("the text needs %1 pixels of height, %2 are free (%3 too many)")
                         .arg(y_ - kBodyTop)
                         .arg(kBodyBottom - kBodyTop)
                         .arg(y_ - kBodyBottom);
            return false;
        }
        return true;
    }

    void paint(QPainter& painter) const
    {
        for (const Placed& placed : placed_) {
            painter.setPen(placed.colour);
            placed.layout->draw(&painter, placed.at);
        }
        const QFontMetrics metrics(bodyFont());
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHeadingColour);
        for (const QPointF& at : bullets_) {
            // Centres the dot on the lower-case letters of the first line: with an ascent of 12
            // and an x-height of 7, it sits 8.5 below the top of the text.
            const qreal middle = at.y() + metrics.ascent() - metrics.xHeight() / 2.0;
            painter.drawEllipse(QPointF(at.x() + 3.0, middle), 2.5, 2.5);
        }
    }

    const QString& error() const { return error_; }

private:
    // Space above a block: none at the top of the page or under a heading,
    // a little between the items of one list or table, more elsewhere.
    int gapBefore(std::size_t i) const
    {
        // The order of the tests matters: a heading directly under another still gets its 8
        // pixels, while other blocks get 0 there because layOut() has already added the gap under
        // the heading.
        if (i == 0)
            return 0;
        const BlockKind kind = page_.blocks[i].kind;
        const BlockKind previous = page_.blocks[i - 1].kind;
        if (kind == BlockKind::Heading)
            return kHeadingGapBefore;
        if (previous == BlockKind::Heading)
            return 0;
        // Two bullets or two rows in a row are 3 apart, but two paragraphs, or a bullet after a
        // paragraph, are 6 apart.
        if (kind == previous && kind != BlockKind::Paragraph)
            return kItemGap;
        return kParagraphGap;
    }

    // Rows that follow each other form a table: the first column is as wide
    // as its widest term, the other columns share the rest of the width.
    struct Columns {
        // Includes the gap to the next column, so it is also the offset of the first text cell.
        int termWidth;
        // Cells of the longest row in the table, not counting the term.
        int cellCount;
    };

    Columns tableColumns(std::size_t index) const
    {
        const auto& blocks = page_.blocks;
        // Each row goes back to the first row of its table and measures all of them again, so
        // every row arrives at the same columns without any shared state.
        std::size_t first = index;
        while (first > 0 && blocks[first - 1].kind == BlockKind::Row)
            --first;
        const QFontMetricsF metrics(pageFont(13, QFont::Bold));
        qreal widest = 0;
        std::size_t cells = 0;
        for (std::size_t i = first; i < blocks.size() && blocks[i].kind == BlockKind::Row; ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(blocks[i].cells.front().text));
            cells = std::max(cells, blocks[i].cells.size() - 1);
        }
        // A widest term of 60.3 pixels gives 61 + 1 + 12 = 74. Terms beyond 190 wrap inside the
        // capped column.
        return {std::min(static_cast<int>(std::ceil(widest)) + 1, kMaxTermWidth) + kTermGap, static_cast<int>(cells)};
    }

    void placeRow(const Block& row, std::size_t index)
    {
        const Columns columns = tableColumns(index);
        // The parser rejects a row without a second cell, so the divisor is at least 1. With a
        // term column of 74 and two cells, each gets (444 - 74) / 2 = 185.
        const int cellWidth = (kBodyRight - kBodyLeft - columns.termWidth) / columns.cellCount;
        const int top = y_;
        int bottom = top;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // place() moves y_ down, so each cell has to start again from the top of the row; the
            // tallest cell then decides where the row ends.
            y_ = top;
            if (c == 0)
                place(row.cells[c], pageFont(13, QFont::Bold), kBodyLeft, columns.termWidth - kTermGap, kTextColour);
            else
                place(row.cells[c], bodyFont(), kBodyLeft + columns.termWidth + (static_cast<int>(c) - 1) * cellWidth,
                      cellWidth - (static_cast<int>(c) < columns.cellCount ? kTermGap : 0), kTextColour);
            bottom = std::max(bottom, y_);
        }
        y_ = bottom;
    }

    void place(const StyledText& styled, const QFont& font, int left, int width, QColor colour)
    {
        auto layout = std::make_unique<QTextLayout>(styled.text, font);
        QList<QTextLayout::FormatRange> formats;
        for (const auto& [start, length] : styled.bold) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = length;
            range.format.setFontWeight(QFont::Bold);
            formats.append(range);
        }
        // Set before the lines are made, because bold letters are wider and can change where a
        // line breaks.
        layout->setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout->setTextOption(option);

        // One height for all lines of a block, taken from its base font, so bold words do not
        // spread the lines unevenly.
        const int lineSpacing = QFontMetrics(font).lineSpacing() + 1;
        int height = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            // Wrapping breaks between words only, so a single long word can stick out of its
            // column. The half pixel allows for rounding, and the first such text is the one
            // reported.
            if (line.naturalTextWidth() > width + 0.5 && error_.isEmpty())
                error_ = QStringLiteral("\"%1\" is too wide for its column").arg(styled.text.left(40));
            height += lineSpacing;
        }
        layout->endLayout();
        placed_.push_back(Placed{std::move(layout), QPointF(left, y_), colour});
        y_ += height;
    }

    // A reference, so the page must outlive the layout.
    const Page& page_;
    int y_ = kBodyTop;
    std::vector<Placed> placed_;
    std::vector<QPointF> bullets_;
    QString error_;
};

void paintFrame(QPainter& painter, const QString& title, int number, int pageCount)
{
    painter.fillRect(kTitleBar, look::kNavy);
    const QFont titleFont = pageFont(16, QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRect(kTitleLeft, kTitleBar.top(), kTitleRight - kTitleLeft, kTitleBar.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);

    painter.setPen(kRuleColour);
    painter.drawLine(kBodyLeft + 12, kFooterRule, kBodyRight - 12, kFooterRule);

    const QFont numberFont = pageFont(12);
    painter.setFont(numberFont);
    painter.setPen(kMutedColour);
    const QFontMetrics metrics(numberFont);
    // drawText takes the baseline here; going down half the height of a capital centres the
    // figures on the middle line.
    const int baseline = kPageNumberMiddle + metrics.capHeight() / 2;
    const QString text = QStringLiteral("%1 / %2").arg(number).arg(pageCount);
    painter.drawText(QPoint((kPageWidth - metrics.horizontalAdvance(text)) / 2, baseline), text);
}

} // namespace

RenderedPage renderPage(const Page& page, int number, int pageCount)
{
    const QString where = QStringLiteral("page %1 (\"%2\")").arg(number).arg(page.title);
    // Must measure with the same font that paintFrame() uses for the title, or the check would not
    // match what is drawn.
    if (QFontMetrics(pageFont(16, QFont::Bold)).horizontalAdvance(page.title) > kTitleRight - kTitleLeft)
        return {{}, where + QStringLiteral(": the title is too wide for the title bar")};

    PageLayout layout(page);
    if (!layout.layOut())
        return {{}, where + QStringLiteral(": ") + layout.error()};

    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintFrame(painter, page.title, number, pageCount);
    layout.paint(painter);
    // Finishes the drawing before the image is handed on.
    painter.end();
    return {image, {}};
}

} // namespace manualgen

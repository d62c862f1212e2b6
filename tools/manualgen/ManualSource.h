#pragma once
// The manual's text source: pages of headings, paragraphs, bullets and
// two-column rows, in a small line-based markup.
//
//   ; text            a comment, ignored
//   @page Title       starts a page; the title goes into its title bar
//   = Heading         a heading
//   - text            a bullet item
//   | term | text     a row: a bold term and its description; rows that
//                     follow each other form a table, and a row may have more
//                     cells: | term | text | text
//     text            (two leading spaces) continues the bullet, or the last
//                     cell of the row, above
//   text              paragraph text; neighbouring lines join into one paragraph
//   (blank line)      ends a paragraph, bullet or row
//   *bold*            bold words inside any text; \* is a plain asterisk

#include <QString>

#include <utility>
#include <vector>

namespace manualgen {

// Text with the character ranges (start, length) that are set in bold.
struct StyledText {
    QString text;
    std::vector<std::pair<int, int>> bold;
};

enum class BlockKind { Paragraph, Heading, Bullet, Row };

struct Block {
    BlockKind kind;
    StyledText text;               // headings, paragraphs and bullets
    std::vector<StyledText> cells; // rows: the term, then one or more cells
};

struct Page {
    QString title;
    std::vector<Block> blocks;
};

struct ParseResult {
    std::vector<Page> pages;
    QString error; // empty when the source is well formed; names the line otherwise
};

ParseResult parseManual(const QString& source);

} // namespace manualgen

/*
 * Parses the manual's markup one line at a time, holding at most one unfinished block while later
 * lines may still extend it. feed() looks at how a line begins and either adds to that block or
 * closes it and starts another; close() turns the raw text into styled text and appends the block
 * to the newest page. The first error stops the reading. The result then carries the pages read so
 * far along with the message, so a caller must check the error before using the pages.
 */
#include "ManualSource.h"

#include <QStringList>

#include <optional>

namespace manualgen {
namespace {

// Turns "*bold*" markers into ranges; nullopt when a marker is left open.
std::optional<StyledText> parseInline(const QString& raw)
{
    StyledText styled;
    int boldStart = -1;
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // Tested before the plain asterisk, so an escaped one never opens or closes a range. A
        // backslash before any other character stays in the text.
        if (c == u'\\' && i + 1 < raw.size() && raw.at(i + 1) == u'*') {
            styled.text += u'*';
            ++i;
        } else if (c == u'*') {
            if (boldStart < 0) {
                // Offsets count characters of the output, where the markers are gone: "a *b* c"
                // gives the text "a b c" and the range (2, 1).
                boldStart = static_cast<int>(styled.text.size());
            } else {
                styled.bold.emplace_back(boldStart, static_cast<int>(styled.text.size()) - boldStart);
                boldStart = -1;
            }
        } else {
            styled.text += c;
        }
    }
    if (boldStart >= 0)
        return std::nullopt;
    return styled;
}

class Parser {
public:
    ParseResult run(const QString& source)
    {
        const QStringList lines = source.split(u'\n');
        for (int i = 0; i < lines.size() && result_.error.isEmpty(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(u'\r'))
                line.chop(1);
            feed(line, i + 1);
        }
        // The last block has no later line to end it when the source stops without a blank line.
        if (result_.error.isEmpty())
            close();
        // Empties the member, so a Parser serves one run; parseManual makes a new one for each
        // call.
        return std::move(result_);
    }

private:
    // Holds raw text until close(), so a bold range may begin on one source line and end on a line
    // joined to it. Errors found then name the line the block started on.
    struct Open {
        BlockKind kind;
        QStringList parts; // one for most blocks, the cells for a row
        int line;
    };

    void fail(int line, const QString& what)
    {
        if (result_.error.isEmpty())
            result_.error = QStringLiteral("line %1: %2").arg(line).arg(what);
    }

    void feed(const QString& line, int number)
    {
        // Leaves the open block alone, so a comment between two lines of a paragraph does not
        // split it.
        if (line.startsWith(u';'))
            return;
        if (line.trimmed().isEmpty()) {
            close();
            return;
        }
        if (line.startsWith(QStringLiteral("@page"))) {
            // Must come before the new page is added, because close() appends to the last page in
            // the list.
            close();
            const QString title = line.mid(5).trimmed();
            if (title.isEmpty())
                fail(number, QStringLiteral("a page needs a title"));
            result_.pages.push_back(Page{title, {}});
            return;
        }
        if (result_.pages.empty()) {
            fail(number, QStringLiteral("text before the first @page"));
            return;
        }
        if (line.startsWith(QStringLiteral("  "))) {
            if (!open_ || open_->kind == BlockKind::Heading) {
                fail(number, QStringLiteral("an indented line continues nothing"));
                return;
            }
            open_->parts.back() += u' ' + line.trimmed();
            return;
        }
        if (line.startsWith(QStringLiteral("= "))) {
            start(BlockKind::Heading, {line.mid(2)}, number);
            // Closed at once, so a heading is always one line: plain text below it starts a
            // paragraph, and an indented line is an error.
            close();
        } else if (line.startsWith(QStringLiteral("- "))) {
            start(BlockKind::Bullet, {line.mid(2)}, number);
        } else if (line.startsWith(QStringLiteral("| "))) {
            // The term may be empty ("|  | text"), so split after the first bar.
            const QStringList cells = line.mid(1).split(QStringLiteral(" | "));
            if (cells.size() < 2) {
                fail(number, QStringLiteral("a row needs \"| term | text\""));
                return;
            }
            start(BlockKind::Row, cells, number);
        } else if (open_ && open_->kind == BlockKind::Paragraph) {
            open_->parts.back() += u' ' + line.trimmed();
        } else {
            // Reached also right after a bullet or a row, which start() then closes; plain text
            // joins nothing but an open paragraph.
            start(BlockKind::Paragraph, {line}, number);
        }
    }

    void start(BlockKind kind, const QStringList& parts, int line)
    {
        close();
        QStringList trimmed;
        for (const QString& part : parts)
            trimmed.append(part.trimmed());
        open_ = Open{kind, trimmed, line};
    }

    void close()
    {
        if (!open_)
            return;
        std::vector<StyledText> parts;
        for (const QString& raw : open_->parts) {
            const auto styled = parseInline(raw);
            if (!styled) {
                fail(open_->line, QStringLiteral("a * for bold text is not closed"));
                break;
            }
            parts.push_back(*styled);
        }
        // The error is tested first because parts can be empty after a failed first part. Only the
        // last part must have text, so a row may leave its term or a middle cell empty.
        if (result_.error.isEmpty() && parts.back().text.isEmpty())
            fail(open_->line, QStringLiteral("empty text"));
        if (result_.error.isEmpty()) {
            Block block{open_->kind, {}, {}};
            if (block.kind == BlockKind::Row)
                block.cells = std::move(parts);
            else
                block.text = parts.front();
            result_.pages.back().blocks.push_back(std::move(block));
        }
        open_.reset();
    }

    ParseResult result_;
    std::optional<Open> open_;
};

} // namespace

ParseResult parseManual(const QString& source) { return Parser().run(source); }

} // namespace manualgen

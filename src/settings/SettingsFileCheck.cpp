#include "settings/SettingsFileCheck.h"

#include "settings/SettingsSchema.h"
#include "skin/IntegerText.h"

#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quibbler {

namespace {

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || isLineBreak(c); }

// The character a backslash and this one stand for in a value, or 0.
char shortEscape(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return c;
    default: return 0;
    }
}

// One line of the file as Qt's reader takes it: a line break inside quotes or after a
// backslash does not end it, a ';' outside quotes does, and a line that begins with ';'
// is a comment, skipped. Empty when the text is used up.
struct Line {
    QByteArrayView text;
    qsizetype equals = -1;  // the first '=' outside quotes, within text
};

Line nextLine(QByteArrayView data, qsizetype& pos)
{
    const qsizetype n = data.size();
    qsizetype start = pos;
    while (start < n && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    qsizetype equals = -1;
    bool inQuotes = false;
    while (i < n) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && equals < 0)
                equals = i - 1;
        } else if (isLineBreak(c)) {
            if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < n) {
                const char next = data[i++];
                if (i < n && isLineBreak(next) && isLineBreak(data[i]) && data[i] != next)
                    ++i;  // "\r\n" and "\n\r" are one line break
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < n && !isLineBreak(data[i]))
                    ++i;
                while (i < n && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    return {data.sliced(start, i - start), equals < 0 ? -1 : equals - start};
}

// The value's text with its escapes undone, split into the items of a list where
// commas outside quotes part it, as Qt's reader does: "\x40" and "\100" are "@", a
// backslash before a line break joins the lines, quotes are dropped, and blanks around
// an item that are not quoted or escaped are dropped.
QStringList valueItems(QByteArrayView value)
{
    QStringList items;
    QString item;
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool inQuotes = false;
    bool quoted = false;   // the current item had quotes
    qsizetype keep = 0;    // blanks before this position are the item's own
    const qsizetype n = value.size();
    const auto chopBlanks = [&] {
        if (quoted)
            return;
        while (item.size() > keep && (item.back() == u' ' || item.back() == u'\t'))
            item.chop(1);
    };
    const auto skipBlanks = [&](qsizetype& i) {
        while (i < n && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        keep = item.size();
    };
    qsizetype i = 0;
    skipBlanks(i);
    while (i < n) {
        const char c = value[i];
        if (c == '\\') {
            if (++i >= n)
                break;
            const char e = value[i++];
            if (const char escaped = shortEscape(e)) {
                item += QLatin1Char(escaped);
            } else if (e == 'x' || octalDigit(e) >= 0) {
                // As many digits as follow; the code keeps its low sixteen bits.
                const bool hex = e == 'x';
                const auto digit = [hex](char d) { return hex ? hexValue(d) : octalDigit(d); };
                char16_t code = hex ? 0 : static_cast<char16_t>(octalDigit(e));
                bool digits = !hex;
                while (i < n && digit(value[i]) >= 0) {
                    code = static_cast<char16_t>(code * (hex ? 16 : 8) + digit(value[i++]));
                    digits = true;
                }
                if (digits)
                    item += QChar(code);
            } else if (isLineBreak(e) && i < n && isLineBreak(value[i]) && value[i] != e) {
                ++i;  // a continued line
            }
            keep = item.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks(i);
        } else if (c == ',' && !inQuotes) {
            chopBlanks();
            items.append(item);
            item.clear();
            quoted = false;
            ++i;
            skipBlanks(i);
        } else {
            qsizetype j = i + 1;
            while (j < n && value[j] != '\\' && value[j] != '"' && value[j] != ',')
                ++j;
            item += utf8(value.sliced(i, j - i));
            i = j;
        }
    }
    chopBlanks();
    items.append(item);
    return items;
}

// Type numbers of the stream form whose values are a fixed handful of bytes: Boolean,
// the four integers, double (the same in the numbering of every stream version).
constexpr std::array<std::uint32_t, 6> kNumberTypes{1, 2, 3, 4, 5, 6};

// Whether Qt would stream a value other than a number out of this item: it does for an
// item that is "@Variant(...)" or "@DateTime(...)", taking each character after the
// parenthesis as one byte ("?" beyond Latin-1); the first four give the type.
bool streamsOtherThanNumber(const QString& item)
{
    qsizetype form = 0;
    if (item.startsWith(QLatin1StringView("@Variant(")))
        form = 9;
    else if (item.startsWith(QLatin1StringView("@DateTime(")))
        form = 10;
    if (form == 0 || !item.endsWith(u')') || item.size() - form < 4)
        return false;  // text, or too short to stream anything
    std::uint32_t type = 0;
    for (qsizetype k = 0; k < 4; ++k) {
        const char16_t c = item[form + k].unicode();
        type = type << 8 | (c <= 0xFF ? c : u'?');
    }
    for (const std::uint32_t number : kNumberTypes)
        if (type == number)
            return false;
    return true;
}

} // namespace

QByteArray lineOfSlashKey(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QByteArray found;
    bool general = true;
    for (qsizetype pos = 0; pos < text.size();) {
        const Line line = nextLine(text, pos);
        if (line.text.startsWith('[')) {
            const qsizetype end = line.text.indexOf(']');
            const QByteArrayView name = line.text.sliced(1, (end < 0 ? line.text.size() : end) - 1).trimmed();
            general = name.isEmpty() || name.compare("General", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!general || line.equals <= 0)
            continue;
        const QByteArrayView key = line.text.first(line.equals).trimmed();
        if (!key.isEmpty() && std::all_of(key.begin(), key.end(), [](char c) { return c == '/' || c == '\\'; }))
            found = line.text.toByteArray();
    }
    return found;
}

bool isSettingsText(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const auto isOwnName = [](QByteArrayView key) {
        key = key.trimmed();
        return std::any_of(setting::kAllNames.begin(), setting::kAllNames.end(), [key](std::string_view name) {
            return key == QByteArrayView(name.data(), static_cast<qsizetype>(name.size()));
        });
    };
    bool everyLineReads = true;
    for (qsizetype pos = 0; pos < text.size();) {
        const Line line = nextLine(text, pos);
        if (line.text.isEmpty() || line.text.startsWith('['))
            continue;
        if (line.equals < 0)
            everyLineReads = false;
        else if (isOwnName(line.text.first(line.equals)))
            return true;
    }
    return everyLineReads;
}

bool holdsStreamedValueOtherThanNumber(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    for (qsizetype pos = 0; pos < text.size();) {
        const Line line = nextLine(text, pos);
        if (line.text.isEmpty() || line.text.startsWith('[') || line.equals < 0)
            continue;
        for (const QString& item : valueItems(line.text.sliced(line.equals + 1)))
            if (streamsOtherThanNumber(item))
                return true;
    }
    return false;
}

} // namespace quibbler

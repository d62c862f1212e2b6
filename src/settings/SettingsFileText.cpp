#include "settings/SettingsFileText.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace quibbler {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters a value holds as a code escape: control characters, and those UTF-8 would
// not carry back as they are (a byte-order mark at the start of a run is dropped by the
// reader; a surrogate is carried one half at a time).
bool needsCode(char16_t c)
{
    return c <= 0x1F || c == 0x7F || c == 0xFEFF || QChar::isSurrogate(c);
}

// Letters, digits, '_', '-' and '.' stand for themselves in a key; '/' (which parts a
// section from its keys) is written '\'; everything else as "%XX" or "%UXXXX".
void appendKey(QStringView key, QByteArray& out)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                   c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
    }
}

// One text: backslash escapes for control characters, quotes and backslashes; a code
// escape ("\x1f") is followed by an escaped digit where a plain one would extend it;
// quotes around a text that holds ',' ';' or '=' or begins or ends with a blank, which
// the reader would otherwise split, end or trim.
void appendText(const QString& text, QByteArray& out)
{
    const qsizetype start = out.size();
    bool quote = false;
    bool escapeDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',' || c == u';' || c == u'=')
            quote = true;
        if (escapeDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeDigit = false;
        switch (c) {
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (needsCode(c)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeDigit = true;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // A run of characters beyond ASCII, as UTF-8.
                qsizetype end = i + 1;
                while (end < text.size() && text[end].unicode() >= 0x80 && !needsCode(text[end].unicode()))
                    ++end;
                out += text.mid(i, end - i).toUtf8();
                i = end - 1;
            }
        }
    }
    if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString numbers(std::initializer_list<int> values)
{
    QStringList parts;
    for (const int v : values)
        parts << QString::number(v);
    return parts.join(u' ');
}

void appendValue(const QVariant& value, QByteArray& out)
{
    const QMetaType type = value.metaType();
    if (!value.isValid()) {
        out += "@Invalid()";
    } else if (type == QMetaType::fromType<QString>()) {
        const QString text = value.toString();
        // A text that begins with '@' would read as one of the forms below.
        appendText(text.startsWith(u'@') ? u'@' + text : text, out);
    } else if (type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>()) {
        // A list: its items, each written as a value of its own, parted by commas.
        const QVariantList items = value.toList();
        if (items.isEmpty())
            out += "@Invalid()";
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += ", ";
            appendValue(items[i], out);
        }
    } else if (type == QMetaType::fromType<QByteArray>()) {
        appendText(QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + u')', out);
    } else if (type == QMetaType::fromType<QRect>()) {
        const QRect r = value.toRect();
        appendText(QStringLiteral("@Rect(%1)").arg(numbers({r.x(), r.y(), r.width(), r.height()})), out);
    } else if (type == QMetaType::fromType<QSize>()) {
        const QSize s = value.toSize();
        appendText(QStringLiteral("@Size(%1)").arg(numbers({s.width(), s.height()})), out);
    } else if (type == QMetaType::fromType<QPoint>()) {
        const QPoint p = value.toPoint();
        appendText(QStringLiteral("@Point(%1)").arg(numbers({p.x(), p.y()})), out);
    } else if (QVariant text = value; text.convert(QMetaType::fromType<QString>())) {
        appendValue(text, out);  // a number or a Boolean, by its text
    } else {
        out += "@Invalid()";
    }
}

} // namespace

QByteArray settingsFileText(const SettingsValues& values, const QByteArrayList& generalLines)
{
    // Keys outside any section come first, under [General]; a section of that very
    // name is written "[%General]".
    QMap<QString, QList<std::pair<QString, QVariant>>> sections;
    for (const auto& [key, value] : values) {
        // A key that begins with '/' (Qt's reader makes one of "[]") stays outside any
        // section, its '/' written as '\'.
        const qsizetype slash = key.indexOf(u'/');
        sections[slash <= 0 ? QString() : key.left(slash)].append({slash <= 0 ? key : key.mid(slash + 1), value});
    }
    if (!generalLines.isEmpty() && !sections.contains(QString()))
        sections[QString()];
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        if (it.key().isEmpty()) {
            out += "[General]";
        } else if (it.key().compare(QLatin1StringView("General"), Qt::CaseInsensitive) == 0) {
            out += "[%General]";
        } else {
            out += '[';
            appendKey(it.key(), out);
            out += ']';
        }
        out += '\n';
        for (const auto& [key, value] : it.value()) {
            appendKey(key, out);
            out += '=';
            appendValue(value, out);
            out += '\n';
        }
        if (it.key().isEmpty())
            for (const QByteArray& line : generalLines)
                out += line + '\n';
    }
    return out;
}

} // namespace quibbler

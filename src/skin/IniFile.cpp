#include "skin/IniFile.h"

#include "skin/IntegerText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace quibbler {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names are compared with ASCII case folding. Every name this program looks up is
// ASCII, so a name with other letters can only ever equal itself. The byte between
// the two names never occurs in UTF-8, so "ab"+"c" and "a"+"bc" stay apart.
std::string entryName(std::string_view section, std::string_view key)
{
    std::string name(section.size() + 1 + key.size(), '\xFF');
    std::transform(section.begin(), section.end(), name.begin(), foldAscii);
    std::transform(key.begin(), key.end(), name.begin() + static_cast<std::ptrdiff_t>(section.size() + 1), foldAscii);
    return name;
}

// The entry name of ASCII names written straight into `out` (which has space for
// kShortName bytes); false when a name is not ASCII or both are too long for it.
constexpr std::size_t kShortName = 128;
bool shortAsciiEntryName(QStringView section, QStringView key, char* out, std::size_t& length)
{
    if (static_cast<std::size_t>(section.size()) + 1 + static_cast<std::size_t>(key.size()) > kShortName)
        return false;
    // Branch-free per character: every name looked up passes through here.
    static constexpr std::array<char, 128> kFolded = [] {
        std::array<char, 128> folded{};
        for (int c = 0; c < 128; ++c)
            folded[static_cast<std::size_t>(c)] = foldAscii(static_cast<char>(c));
        return folded;
    }();
    char16_t all = 0;
    length = 0;
    const auto put = [&](QStringView name) {
        const char16_t* c = name.utf16();
        for (const char16_t* end = c + name.size(); c != end; ++c) {
            all |= *c;
            out[length++] = kFolded[*c & 0x7F];
        }
    };
    put(section);
    out[length++] = '\xFF';
    put(key);
    return all < 0x80;
}

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0 if there is none.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t n)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    auto cont = [&](std::size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if (c == 0xE0 && p[1] < 0xA0)
            return 0;  // overlong
        if (c == 0xED && p[1] >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if (c == 0xF0 && p[1] < 0x90)
            return 0;  // overlong
        if (c == 0xF4 && p[1] >= 0x90)
            return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// The file's bytes as valid UTF-8: UTF-16 (by its byte-order mark) is converted, a
// UTF-8 byte-order mark dropped, and each byte that is not part of valid UTF-8 is
// taken as the Latin-1 character of that value.
QByteArray toValidUtf8(const QByteArray& raw)
{
    const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
    const auto n = static_cast<std::size_t>(raw.size());
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        const bool bigEndian = p[0] == 0xFE;
        QString text;
        text.reserve(static_cast<qsizetype>((n - 2) / 2));
        for (std::size_t i = 2; i + 1 < n; i += 2)
            text.append(QChar(static_cast<char16_t>(bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]))));
        return text.toUtf8();
    }
    const std::size_t start = (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) ? 3 : 0;
    // Walks the text, calling latin1(i) for each byte that is not valid UTF-8.
    auto forEachStrayByte = [&](auto latin1) {
        for (std::size_t i = start; i < n;) {
            if (p[i] < 0x80) {
                ++i;
            } else if (const std::size_t len = utf8SequenceLength(p + i, n - i)) {
                i += len;
            } else {
                latin1(i);
                ++i;
            }
        }
    };
    std::size_t stray = 0;
    forEachStrayByte([&](std::size_t) { ++stray; });
    if (stray == 0)
        return start == 0 ? raw : raw.mid(static_cast<qsizetype>(start));  // valid throughout: no copy

    QByteArray out(static_cast<qsizetype>(n - start + stray), Qt::Uninitialized);
    char* o = out.data();
    std::size_t copied = start;
    forEachStrayByte([&](std::size_t i) {
        o = std::copy(raw.constData() + copied, raw.constData() + i, o);
        *o++ = static_cast<char>(0xC0 | (p[i] >> 6));
        *o++ = static_cast<char>(0x80 | (p[i] & 0x3F));
        copied = i + 1;
    });
    std::copy(raw.constData() + copied, raw.constData() + n, o);
    return out;
}

} // namespace

IniFile::IniFile(const QByteArray& contents) : text_(toValidUtf8(contents))
{
    parse();
}

IniFile::OpenResult IniFile::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return OpenResult::Missing;
    QFile file(path);
    // Only a regular file is read: a pipe or a device could block or never end.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return OpenResult::Unreadable;
    const qint64 size = file.size();
    truncated_ = size > kMaxFileBytes;
    const QByteArray raw = file.read(std::min(size, kMaxFileBytes));
    if (file.error() != QFileDevice::NoError) {
        truncated_ = false;
        return OpenResult::Unreadable;
    }
    text_ = toValidUtf8(raw);
    parse();
    return OpenResult::Opened;
}

void IniFile::close()
{
    text_.clear();
    values_ = {};
    truncated_ = false;
}

void IniFile::parse()
{
    const char* d = text_.constData();
    const auto n = static_cast<std::size_t>(text_.size());
    // At most one entry a line: a skin's table is made its size once (a larger file
    // grows it as it goes, so a file of empty lines takes no memory for them).
    constexpr qsizetype kMostReserved = 4096;
    values_.reserve(static_cast<std::size_t>(std::min(text_.count('\n') + text_.count('\r') + 1, kMostReserved)));
    auto span = [](std::size_t from, std::size_t to) {
        return Span{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from)};
    };

    auto view = [d](Span s) { return std::string_view(d + s.offset, s.length); };
    bool inSection = false;
    Span section;
    std::size_t pos = 0;
    while (pos < n) {
        std::size_t a = pos;
        while (pos < n && d[pos] != '\n' && d[pos] != '\r')
            ++pos;
        std::size_t b = pos;
        if (pos < n)
            pos += (d[pos] == '\r' && pos + 1 < n && d[pos + 1] == '\n') ? 2 : 1;

        while (a < b && isBlank(d[a]))
            ++a;
        while (b > a && isBlank(d[b - 1]))
            --b;
        if (a == b || d[a] == ';')
            continue;
        if (d[a] == '[') {
            std::size_t from = a + 1;
            const void* close = std::memchr(d + from, ']', b - from);
            std::size_t to = close ? static_cast<std::size_t>(static_cast<const char*>(close) - d) : b;
            while (from < to && isBlank(d[from]))
                ++from;
            while (to > from && isBlank(d[to - 1]))
                --to;
            section = span(from, to);
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;  // a key above every section belongs to none
        const void* equals = std::memchr(d + a, '=', b - a);
        if (!equals)
            continue;
        const auto eq = static_cast<std::size_t>(static_cast<const char*>(equals) - d);
        std::size_t keyEnd = eq;
        while (keyEnd > a && isBlank(d[keyEnd - 1]))
            --keyEnd;
        std::size_t valueStart = eq + 1;
        while (valueStart < b && isBlank(d[valueStart]))
            ++valueStart;
        values_.try_emplace(entryName(view(section), view(span(a, keyEnd))), span(valueStart, b));  // the first wins
    }
}

const IniFile::Span* IniFile::find(QStringView section, QStringView key) const
{
    if (values_.empty())
        return nullptr;
    // The names this program looks up are short ASCII: looked up without a copy.
    char name[kShortName];
    std::size_t length = 0;
    if (shortAsciiEntryName(section, key, name, length))
        return find(std::string_view(name, length));
    return find(Name(section, key).entry_);
}

const IniFile::Span* IniFile::find(std::string_view entry) const
{
    const auto found = values_.find(entry);
    return found == values_.end() ? nullptr : &found->second;
}

IniFile::Name::Name(QStringView section, QStringView key)
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    entry_ = entryName(std::string_view(s.constData(), static_cast<std::size_t>(s.size())),
                       std::string_view(k.constData(), static_cast<std::size_t>(k.size())));
}

QString IniFile::value(Span span) const
{
    // No character takes more than four bytes, so this many bytes hold every
    // character that is kept; a very long value is never decoded whole.
    const std::uint32_t bytes = std::min<std::uint32_t>(span.length, 4 * kMaxValueLength);
    // A value may begin with U+FEFF; QString::fromUtf8 would take it for a byte-order
    // mark and drop it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString value = decoder(QByteArrayView(text_.constData() + span.offset, bytes));
    if (value.size() > kMaxValueLength) {
        qsizetype cut = kMaxValueLength;
        if (value.at(cut - 1).isHighSurrogate())
            --cut;  // never keep half of a character
        value.truncate(cut);
    }
    return value;
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const Span* e = find(section, key);
    return e ? value(*e) : defaultValue;
}

QString IniFile::readString(const Name& name, const QString& defaultValue) const
{
    const Span* e = values_.empty() ? nullptr : find(name.entry_);
    return e ? value(*e) : defaultValue;
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    return integerAt(find(section, key), defaultValue);
}

int IniFile::readInteger(const Name& name, int defaultValue) const
{
    return integerAt(values_.empty() ? nullptr : find(name.entry_), defaultValue);
}

int IniFile::integerAt(const Span* e, int defaultValue) const
{
    if (!e)
        return defaultValue;
    // The text is valid UTF-8, so a value that is not cut reads as its own bytes.
    if (e->length <= static_cast<std::uint32_t>(kMaxValueLength))
        return parseInteger(std::string_view(text_.constData() + e->offset, e->length)).value_or(defaultValue);
    const QByteArray text = value(*e).toUtf8();
    return parseInteger(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
        .value_or(defaultValue);
}

} // namespace quibbler

// The INI reader and every rule by which the skin understands a value: integers,
// colours, directories, picture file names ("nil"), the game offset, window sides and
// picture boxes. The input is the text of an INI file.
//
// Besides "no crash", the target checks what the rules promise: every key the file
// holds is found under any letter case with the first value written for it; an
// integer is read exactly as the plain number rule reads the value's text; and every
// derived value stays within its stated limits.

#include "FuzzTarget.h"

#include "panel/Components.h"
#include "skin/IniFile.h"
#include "skin/IntegerText.h"
#include "skin/SkinValues.h"

#include <QPoint>
#include <QStringDecoder>

#include <array>
#include <bitset>
#include <charconv>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quibbler::fuzz {
namespace {

enum class Kind { Integer, Colour, Directory, PictureName, Offset };

struct KeyRule {
    const char16_t* section;
    const char16_t* key;
    Kind kind;
};

// The keys of "Config.ini" outside the image sections.
constexpr std::array<KeyRule, 16> kKeys{{
    {u"Common", u"SkinDir", Kind::Directory},
    {u"Common", u"GameHeight", Kind::Integer},
    {u"Common", u"GameWidth", Kind::Integer},
    {u"Fullscreen", u"BackdropDir", Kind::Directory},
    {u"Fullscreen", u"BackdropFile", Kind::PictureName},
    {u"Fullscreen", u"BackdropStretch", Kind::Integer},
    {u"Fullscreen", u"BgColor", Kind::Colour},
    {u"Fullscreen", u"GameOffsetX", Kind::Offset},
    {u"Fullscreen", u"GameOffsetY", Kind::Offset},
    {u"Fullscreen", u"LogoFile", Kind::PictureName},
    {u"Fullscreen", u"LogoPosition", Kind::Integer},
    {u"VideoMode", u"TranspColor", Kind::Colour},
    {u"Manual", u"ManualDir", Kind::Directory},
    {u"Manual", u"ManualHeight", Kind::Integer},
    {u"Manual", u"ManualWidth", Kind::Integer},
    {u"Image1", u"Filename", Kind::PictureName},
}};
constexpr std::array<const char16_t*, 4> kBoxKeys{u"Left", u"Top", u"Width", u"Height"};

// Screens of every width the offsets must cope with.
constexpr std::array<int, 4> kScreenWidths{0, 1, 1024, kMaxClientSide};

// The number rule written out a second way, from the standard library's conversion.
std::optional<std::int32_t> plainInteger(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    int base = 10;
    if (text.substr(i, 1) == "$") {
        base = 16;
        i += 1;
    } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    const std::string_view digits = text.substr(i);
    if (digits.empty() || digits.front() == '+' || digits.front() == '-')
        return std::nullopt;  // from_chars would take a sign here that the rule does not
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFULL)
        return std::nullopt;
    if (base == 16) {
        const auto pattern = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0U - pattern : pattern);
    }
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(signedValue);
}

void checkIntegerRule(std::string_view text)
{
    check(parseInteger(text) == plainInteger(text), "parseInteger disagrees with the plain number rule");
}

std::string_view utf8View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The value of a key, or none when the file does not hold it.
std::optional<QString> lookUp(const IniFile& ini, QStringView section, QStringView key)
{
    // No value the reader keeps ends in an unpaired surrogate, so this default is never a value.
    const QString absent(QChar(0xD800));
    QString value = ini.readString(section, key, absent);
    if (value == absent)
        return std::nullopt;
    check(value.size() <= IniFile::kMaxValueLength, "a value longer than the reader keeps");
    return value;
}

void checkValue(const IniFile& ini, QStringView section, QStringView key, Kind kind)
{
    const std::optional<QString> value = lookUp(ini, section, key);
    const QString text = value.value_or(QString());
    const QByteArray utf8 = text.toUtf8();
    checkIntegerRule(utf8View(utf8));

    // readInteger is the number rule applied to the value's text, or the default.
    for (const int fallback : {0, -1, 656}) {
        const int read = ini.readInteger(section, key, fallback);
        check(read == (value ? parseInteger(utf8View(utf8)).value_or(fallback) : fallback),
              "readInteger is not the number rule applied to readString");
    }

    switch (kind) {
    case Kind::Integer: {
        const int side = clientSide(ini.readInteger(section, key, 0));
        check(side >= 0 && side <= kMaxClientSide, "a window side out of range");
        break;
    }
    case Kind::Colour: {
        if (const auto colour = colourFromText(text)) {
            const auto bits = static_cast<std::uint32_t>(*parseInteger(utf8View(utf8)));
            check(colour->isValid() && colour->alpha() == 255, "a colour that is not opaque");
            check(colour->red() == static_cast<int>(bits & 0xFF) && colour->green() == static_cast<int>((bits >> 8) & 0xFF) &&
                      colour->blue() == static_cast<int>((bits >> 16) & 0xFF),
                  "a colour whose channels are not the number's bytes");
        } else {
            check(!parseInteger(utf8View(utf8)), "a number that gives no colour");
        }
        const ColourRead read = readColour(ini, section, key, QStringLiteral("$00ff00ff"));
        check(read.colour.isValid(), "readColour gave no colour");
        check(read.problem.isEmpty() == colourFromText(ini.readString(section, key, QStringLiteral("$00ff00ff"))).has_value(),
              "readColour reports a problem exactly when the text is no number");
        break;
    }
    case Kind::Directory: {
        const QString directory = directoryFromText(text);
        check(directory.endsWith(QLatin1Char('/')) && !directory.contains(QLatin1Char('\\')),
              "a directory without its trailing separator");
        check(!directory.endsWith(QLatin1String("//")) || text.endsWith(QLatin1String("//")) ||
                  text.endsWith(QLatin1String("\\\\")) || text.endsWith(QLatin1String("/\\")) ||
                  text.endsWith(QLatin1String("\\/")),
              "a second separator appended");
        break;
    }
    case Kind::PictureName: {
        const auto path = picturePath(QStringLiteral("Graphics/Skin/"), text);
        check(path.has_value() == !(text.isEmpty() || text == QLatin1String("nil")),
              "only the empty text and \"nil\" name no picture");
        break;
    }
    case Kind::Offset:
        for (const int screen : kScreenWidths)
            for (const int client : {0, 317, kMaxClientSide}) {
                const int x = gameOffsetX(text, screen, client);
                const auto number = parseInteger(utf8View(utf8));
                check(number && *number != 0 ? x == *number : x == (screen - client) / 2, "gameOffsetX");
            }
        check(gameOffsetY(text) == (parseInteger(utf8View(utf8)).value_or(0)), "gameOffsetY");
        break;
    }
}

void checkBox(const IniFile& ini, QStringView section, QPoint offset)
{
    const Box box = skinBox(ini.readInteger(section, u"Left", 0), ini.readInteger(section, u"Top", 0),
                            ini.readInteger(section, u"Width", 0), ini.readInteger(section, u"Height", 0), offset);
    check(box.left >= -kMaxBoxCoordinate && box.left <= kMaxBoxCoordinate && box.top >= -kMaxBoxCoordinate &&
              box.top <= kMaxBoxCoordinate,
          "a box corner out of range");
    check(box.width >= 0 && box.width <= kMaxBoxCoordinate && box.height >= 0 && box.height <= kMaxBoxCoordinate,
          "a box size out of range");
    // The sums the painter and the hit test form must not overflow.
    check(box.contains(box.left, box.top) == !box.empty(), "a box that does not hold its own corner");
}

// ---- The INI rules written out a second way, for text that is valid UTF-8 ----

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

struct PlainEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Every key of the file with its first value, keyed by the folded names.
std::map<std::pair<std::string, std::string>, PlainEntry> plainEntries(std::string_view text)
{
    std::map<std::pair<std::string, std::string>, PlainEntry> entries;
    std::optional<std::string> section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (end == std::string_view::npos)
            pos = text.size();
        else
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        line = trimmed(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));
            section = std::string(trimmed(name));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!section || eq == std::string_view::npos)
            continue;
        PlainEntry entry{*section, std::string(trimmed(line.substr(0, eq))), std::string(trimmed(line.substr(eq + 1)))};
        entries.try_emplace({folded(entry.section), folded(entry.key)}, std::move(entry));
    }
    return entries;
}

// UTF-8 to text, keeping a U+FEFF at the start (QString::fromUtf8 drops it as a mark).
QString decoded(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QString swappedCase(const std::string& name)
{
    QString out = decoded(name);
    for (QChar& c : out) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
        else if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return out;
}

void checkAgainstPlainReading(const QByteArray& bytes, const IniFile& ini)
{
    // Only plain UTF-8 text: the reader's handling of stray bytes and byte-order marks
    // is its own and is checked by running, not by comparing.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return;
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        return;
    for (const auto& [names, entry] : plainEntries(utf8View(bytes))) {
        const std::optional<QString> found = lookUp(ini, swappedCase(entry.section), swappedCase(entry.key));
        check(found.has_value(), "a key of the file is not found");
        QString expected = decoded(entry.value);
        if (expected.size() > IniFile::kMaxValueLength)
            expected.truncate(expected.at(IniFile::kMaxValueLength - 1).isHighSurrogate() ? IniFile::kMaxValueLength - 1
                                                                                             : IniFile::kMaxValueLength);
        check(*found == expected, "a key's value is not the first one written");
    }
}

// The image sections the text names in a header of its own ("[Image7]", any case,
// blanks inside the brackets), and always the first and the last: a section the text
// does not have reads every key's default, which one of them shows as well as all.
// A UTF-16 text is not looked through: all are checked.
std::bitset<kSkinPictureCount + 1> imageSectionsToCheck(const QByteArray& bytes)
{
    std::bitset<kSkinPictureCount + 1> named;
    named.set(1);
    named.set(kSkinPictureCount);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return named.set();
    const std::string_view text = utf8View(bytes);
    for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find_first_of("]\r\n", open + 1);
        const std::size_t length = close == std::string_view::npos ? close : close - open - 1;
        const std::string_view name = trimmed(text.substr(open + 1, length));
        if (name.size() < 6 || folded(name.substr(0, 5)) != "image" || name[5] == '0')
            continue;
        int n = 0;
        const auto [end, error] = std::from_chars(name.data() + 5, name.data() + name.size(), n);
        if (error == std::errc() && end == name.data() + name.size() && n >= 1 && n <= kSkinPictureCount)
            named.set(static_cast<std::size_t>(n));
    }
    return named;
}

} // namespace
} // namespace quibbler::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quibbler;
    using namespace quibbler::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    checkIntegerRule(utf8View(bytes));

    const IniFile ini(bytes);
    for (const KeyRule& rule : kKeys)
        checkValue(ini, QStringView(rule.section), QStringView(rule.key), rule.kind);

    const QPoint offsets[] = {
        {0, 0},
        {gameOffsetX(ini.readString(u"Fullscreen", u"GameOffsetX", QStringLiteral("Center")), 1024, 317),
         gameOffsetY(ini.readString(u"Fullscreen", u"GameOffsetY", QStringLiteral("Center")))},
        {INT_MIN, INT_MAX},
    };
    const auto sections = imageSectionsToCheck(bytes);
    for (int n = 1; n <= kSkinPictureCount; ++n) {
        if (!sections.test(static_cast<std::size_t>(n)))
            continue;
        const QString section = QStringLiteral("Image%1").arg(n);
        checkValue(ini, section, u"Filename", Kind::PictureName);
        for (const char16_t* key : kBoxKeys)
            checkValue(ini, section, QStringView(key), Kind::Integer);
        for (const QPoint& offset : offsets)
            checkBox(ini, section, offset);
    }
    if (size <= 64 * 1024)
        checkAgainstPlainReading(bytes, ini);
    return 0;
}

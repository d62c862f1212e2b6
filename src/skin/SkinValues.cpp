/*
 * Turns skin configuration values into colours, paths, offsets and boxes held within fixed limits.
 * Text meant as a number goes through integerFromText, and each caller picks its own fallback when
 * that yields nothing. No state is kept here: results depend only on the arguments and the IniFile
 * passed in. Problems are returned as text beside a usable value, so a bad entry does not stop the
 * caller.
 */
#include "skin/SkinValues.h"

#include "skin/IntegerText.h"

#include <algorithm>
#include <cstdint>

namespace quibbler {

namespace {

std::optional<std::int32_t> integerFromText(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseInteger(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Takes 64-bit values so that a sum of two ints can be clamped before it is narrowed. The cast
// loses nothing as long as both bounds fit in an int.
int limited(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return static_cast<int>(std::clamp(value, low, high));
}

} // namespace

std::optional<QColor> colourFromText(QStringView text)
{
    const auto value = integerFromText(text);
    if (!value)
        return std::nullopt;
    // Unsigned, so the shifts bring in zeros even for a negative value. For example 33023 (hex
    // 80FF) gives red 255, green 128, blue 0.
    const auto bits = static_cast<std::uint32_t>(*value);
    return QColor(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8) & 0xFFU),
                  static_cast<int>((bits >> 16) & 0xFFU));
}

ColourRead readColour(const IniFile& ini, QStringView section, QStringView key, const QString& defaultText)
{
    const QString text = ini.readString(section, key, defaultText);
    if (const auto colour = colourFromText(text))
        return {*colour, {}};
    // The message quotes the text that was read, not the default. Black is the last resort when
    // the default is no integer either.
    return {colourFromText(defaultText).value_or(QColor(Qt::black)),
            QStringLiteral("'%1' is not a valid integer value").arg(text)};
}

QString directoryFromText(const QString& text)
{
    QString directory = text;
    directory.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // picturePath joins by plain concatenation and relies on this closing separator.
    if (!directory.endsWith(QLatin1Char('/')))
        directory.append(QLatin1Char('/'));
    return directory;
}

std::optional<QString> picturePath(const QString& directory, const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String("nil"))
        return std::nullopt;
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return directory + name;
}

int gameOffsetX(const QString& text, int screenWidth, int clientWidth)
{
    // A written 0 counts as no offset and centres too: screen 1920 and client 317 give 801. A
    // client wider than the screen gives a negative offset.
    if (const auto value = integerFromText(text); value && *value != 0)
        return *value;
    // C++ division truncates toward zero, as the centring asks.
    return static_cast<int>((static_cast<std::int64_t>(screenWidth) - clientWidth) / 2);
}

int gameOffsetY(const QString& text)
{
    if (const auto value = integerFromText(text); value && *value != 0)
        return *value;
    return 0;
}

int clientSide(int value)
{
    return std::clamp(value, 0, kMaxClientSide);
}

SideRead readWindowSide(const IniFile& ini, QStringView section, QStringView key, int defaultValue)
{
    const int value = ini.readInteger(section, key, defaultValue);
    // Both ends are valid sides, so 8192 passes silently, while 0 becomes 1 and 9000 becomes 8192,
    // each with a message.
    const int side = std::clamp(value, 1, kMaxClientSide);
    if (side == value)
        return {side, {}};
    return {side, QStringLiteral("%1=%2 is not a window side of 1 to %3 pixels; %4 is used")
                      .arg(key)
                      .arg(value)
                      .arg(kMaxClientSide)
                      .arg(side)};
}

QPoint gameOffsetWithinLimits(QPoint offset)
{
    return {std::clamp(offset.x(), -kMaxGameOffset, kMaxGameOffset),
            std::clamp(offset.y(), -kMaxGameOffset, kMaxGameOffset)};
}

Box skinBox(int left, int top, int width, int height, QPoint offset)
{
    // left and top are widened before the offset is added, so the sum cannot overflow ahead of the
    // clamp. Positions may stay negative, but a negative width or height becomes 0.
    constexpr std::int64_t limit = kMaxBoxCoordinate;
    return Box{limited(std::int64_t{left} + offset.x(), -limit, limit),
               limited(std::int64_t{top} + offset.y(), -limit, limit),
               limited(width, 0, limit),
               limited(height, 0, limit)};
}

} // namespace quibbler

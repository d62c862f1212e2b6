/*
 * Turns a game record into lines of text and back, both directions sharing the button and latch
 * names and the header keys. Writing is one pass that appends to a string. Reading goes through a
 * Reader, which takes the text line by line: the format, then the header values in any order, then
 * the moves up to the end line. The header has to come first because the first move is checked
 * against the game it names. The first thing found wrong stops the reading, and its message is
 * carried back to read() in error_.
 */
#include "replay/GameRecordText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

namespace quibbler {

namespace {

// The leading '#' makes nextLine() pass over the title as a comment, so its wording can change
// without affecting the reader.
constexpr std::string_view kTitle = "# Quibbler (Orvane, Brisko) Simulator: a kept game";
constexpr int kMaxScore = 9999;  // four digits on the face
constexpr int kMaxMisses = 3;
constexpr unsigned kMaxInterval = 3'600'000;

// The order is shared: buttonName() indexes it by the button's value, buttonNamed() uses the
// position found here in kDeviceButtons, and the held flags follow it too.
constexpr std::array<std::string_view, 5> kButtonNames{"game-a", "game-b", "time", "left", "right"};

std::string_view buttonName(DeviceButton button) { return kButtonNames[static_cast<std::size_t>(button)]; }

std::optional<DeviceButton> buttonNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name)
            return kDeviceButtons[i];
    return std::nullopt;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is dropped at the back only, which lets files with CRLF line ends be
    // read.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first word of `s`, which loses it and the blanks after it.
std::string_view takeWord(std::string_view& s)
{
    s = trimmed(s);
    // Without a blank, find_first_of() gives npos and min() turns that into the whole text. From
    // "late 5999" this takes "late" and leaves "5999".
    const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
    const std::string_view word = s.substr(0, end);
    s = trimmed(s.substr(end));
    return word;
}

// A whole number from 0 to `max`, digits only.
template <typename T>
std::optional<T> number(std::string_view text, T max, int base = 10)
{
    T value{};
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, base);
    // from_chars() would take a minus sign for a signed type, and "-0" would then pass the range
    // check, so the sign is refused by itself. Stopping before the last character refuses "12x",
    // and the error code covers a value too large for T.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != last || value > max)
        return std::nullopt;
    return value;
}

std::optional<bool> yesNo(std::string_view text)
{
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return std::nullopt;
}

// A list of names out of `names`, or "none"; false for a name not among them or twice.
template <std::size_t N>
bool nameList(std::string_view text, const std::array<std::string_view, N>& names, std::array<bool, N>& out)
{
    out.fill(false);
    if (text == "none")
        return true;
    // Nothing chosen has to be written as "none", so a key that has lost its value is not mistaken
    // for an empty list.
    if (text.empty())
        return false;
    while (!text.empty()) {
        const std::string_view name = takeWord(text);
        const auto found = std::find(names.begin(), names.end(), name);
        // A flag already set means the name came earlier in the same list, so "left left" is
        // refused.
        if (found == names.end() || out[static_cast<std::size_t>(found - names.begin())])
            return false;
        out[static_cast<std::size_t>(found - names.begin())] = true;
    }
    return true;
}

// The positions matter: headerValue() reads the flags back as latches[0] and latches[1], and
// writeGameRecord() fills them in the same order.
constexpr std::array<std::string_view, 2> kLatchNames{"time-left-right", "other-game"};

// The reverse of nameList(): names come out in table order with one blank between them, and "none"
// stands for no flag set.
template <std::size_t N>
std::string listText(const std::array<bool, N>& flags, const std::array<std::string_view, N>& names)
{
    std::string text;
    for (std::size_t i = 0; i < N; ++i)
        if (flags[i]) {
            if (!text.empty())
                text += ' ';
            text += names[i];
        }
    return text.empty() ? std::string("none") : text;
}

bool plausibleDate(std::string_view s)
{
    // YYYY-MM-DDTHH:MM:SS, digits where digits belong.
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    if (s.size() != shape.size())
        return false;
    // A 'd' in the shape stands for one digit, and the other characters must match themselves.
    // Only the shape is checked, not whether the calendar has such a day.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i])
            return false;
    return true;
}

bool plausibleVersion(std::string_view s)
{
    // No blank is among the allowed characters, so a version is a single word of 1 to 32
    // characters.
    return !s.empty() && s.size() <= 32 &&
           std::all_of(
               s.begin(), s.end(),
               [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                          c == '-' || c == '+' || c == '~';
               });
}

// `"key" rest`, built up in place (GCC 12 warns wrongly about a literal + string).
std::string quoted(std::string_view key, std::string_view rest)
{
    std::string text(1, '"');
    text += key;
    text += '"';
    text += rest;
    return text;
}

// Reads one text, once. The lines and header keys are views into the caller's text, which must
// stay alive until read() returns; the finished record holds its own copies.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    GameRecordReading read()
    {
        if (!readHeader() || !readMoves())
            return {std::nullopt, error_};
        // Blank lines and comments may still follow the end line, since nextLine() passes over
        // them.
        if (nextLine())
            return fail("more after the end line");
        return {std::move(record_), {}};
    }

private:
    // The next line that is not blank and not a comment.
    bool nextLine()
    {
        while (!rest_.empty()) {
            // A last line without a newline gives npos, which min() cuts to the length of what is
            // left; the same clamp below keeps end + 1 from passing the end.
            const std::size_t end = std::min(rest_.find('\n'), rest_.size());
            line_ = trimmed(rest_.substr(0, end));
            rest_.remove_prefix(std::min(end + 1, rest_.size()));
            // Skipped lines count too, so the number in an error message is the line's place in
            // the file.
            ++lineNumber_;
            if (!line_.empty() && line_.front() != '#')
                return true;
        }
        // readHeader() relies on this being empty to tell that the text ran out before "moves".
        line_ = {};
        return false;
    }

    GameRecordReading fail(std::string_view why)
    {
        error_ = "line ";
        error_ += std::to_string(lineNumber_);
        error_ += ": ";
        error_ += why;
        return {std::nullopt, error_};
    }
    // For the steps that answer with a bool: it stores the message and gives false, so "return
    // failed(...)" both explains and stops.
    bool failed(std::string_view why)
    {
        fail(why);
        return false;
    }

    bool readHeader()
    {
        if (!nextLine())
            return failed("no format line: not a kept game");
        std::string_view line = line_;
        if (takeWord(line) != "format")
            return failed("no format line: not a kept game");
        const auto format = number<int>(line, 1'000'000);
        if (!format || *format < 1)
            return failed("the format is not a number");
        // Checked before any other key, so a file in a later format is reported as such and not as
        // one with an unknown key.
        if (*format > GameRecord::kFormat) {
            std::string why = "format ";
            why += std::to_string(*format);
            why += " comes from a newer version of the program; this one reads format ";
            why += std::to_string(GameRecord::kFormat);
            return failed(why);
        }

        std::map<std::string_view, bool> seen;
        while (nextLine()) {
            std::string_view value = line_;
            const std::string_view key = takeWord(value);
            if (key == "moves")
                break;
            // Looking up a new key adds it as false, so only a second appearance is refused.
            if (seen[key])
                return failed(quoted(key, " is given twice"));
            seen[key] = true;
            if (!headerValue(key, value))
                return false;
        }
        // Catches two cases: the text ran out and line_ is empty, or something follows the word,
        // as in "moves now".
        if (line_ != "moves")
            return failed("the file ends before its moves");
        // Every value is required, so a record never carries a default that the file did not
        // state. A new key has to be added here, in headerValue() and in writeGameRecord().
        for (std::string_view key : {"program", "played", "game", "score", "misses", "coin", "hiscore", "hero-control",
                                     "latches", "held", "intervals"})
            if (!seen[key])
                return failed(quoted(key, " is missing"));
        return true;
    }

    bool headerValue(std::string_view key, std::string_view value)
    {
        GameRecord& r = record_;
        StartFace& s = r.start;
        const auto bad = [&] { return failed(quoted(key, " has an impossible value")); };
        if (key == "program") {
            if (!plausibleVersion(value))
                return bad();
            r.program = value;
        } else if (key == "played") {
            if (!plausibleDate(value))
                return bad();
            r.played = value;
        } else if (key == "game") {
            if (value != "A" && value != "B")
                return bad();
            r.game = value == "A" ? Game::A : Game::B;
        } else if (key == "score" || key == "misses" || key == "hiscore") {
            const auto n = number<int>(value, key == "misses" ? kMaxMisses : kMaxScore);
            if (!n)
                return bad();
            (key == "score" ? r.score : key == "misses" ? r.misses : s.hiScore) = *n;
        } else if (key == "coin") {
            // Exactly 16 hexadecimal digits, as the writer pads them, so a shortened state is
            // refused instead of being read as a smaller number.
            const auto n = value.size() == 16 ? number<std::uint64_t>(value, UINT64_MAX, 16) : std::nullopt;
            if (!n)
                return bad();
            r.coin = *n;
        } else if (key == "hero-control") {
            const auto b = yesNo(value);
            if (!b)
                return bad();
            s.heroControl = *b;
        } else if (key == "latches") {
            std::array<bool, 2> latches{};
            if (!nameList(value, kLatchNames, latches))
                return bad();
            s.timeLeftRightLatch = latches[0];
            s.otherGameLatch = latches[1];
        } else if (key == "held") {
            if (!nameList(value, kButtonNames, s.held))
                return bad();
        } else if (key == "intervals") {
            // Each pass takes one word from the value. With too few words, takeWord() gives an
            // empty text that number() refuses; with too many, something is left for the check
            // after the loop.
            for (unsigned& interval : s.intervals) {
                const auto n = number<unsigned>(takeWord(value), kMaxInterval);
                if (!n)
                    return bad();
                interval = *n;
            }
            if (!value.empty())
                return bad();
        } else {
            return failed(quoted(key, " is not a value of a kept game"));
        }
        return true;
    }

    // Reads moves until the end line, which is the only successful way out. Moments may repeat but
    // not go back, and that holds for the end line as well.
    bool readMoves()
    {
        std::uint64_t last = 0;
        while (nextLine()) {
            std::string_view rest = line_;
            const auto at = number<std::uint64_t>(takeWord(rest), kMaxRecordMoment);
            if (!at)
                return failed("a move's moment is not a number of milliseconds up to a day");
            if (*at < last)
                return failed("a move comes before the one above it");
            last = *at;
            const std::string_view verb = takeWord(rest);
            if (verb == "end") {
                if (!rest.empty())
                    return failed("more after \"end\"");
                if (record_.events.empty())
                    return failed("the game has no moves");
                record_.end = *at;
                return true;
            }
            RecordedEvent event;
            event.at = *at;
            if (verb == "press" || verb == "release") {
                const auto button = buttonNamed(takeWord(rest));
                if (!button || !rest.empty())
                    return failed("not a button: game-a, game-b, time, left or right");
                event.kind = verb == "press" ? RecordedEvent::Kind::Press : RecordedEvent::Kind::Release;
                event.button = *button;
            } else if (verb == "late") {
                // The line's own moment is the upper limit and the previous move's the lower one.
                // After a press at 5980, "6001 late 5999" passes, while "6001 late 6002" and "6001
                // late 5970" are refused. A replay runs its ticks to the first moment before
                // catching up to the second, so they must be in order.
                const auto from = number<std::uint64_t>(takeWord(rest), *at);
                if (!from || !rest.empty())
                    return failed("\"late\" needs the moment the scheduler stood at, not after the line's own");
                const std::uint64_t previous = record_.events.empty() ? 0 : record_.events.back().at;
                if (*from < previous)
                    return failed("\"late\" stood at a moment before the move above it");
                event.kind = RecordedEvent::Kind::Late;
                event.from = *from;
            } else {
                return failed("not a move: press, release, late or end");
            }
            // Game A must open with "0 press game-a". This ties the header's game to the button a
            // replay presses, and gives the later moments their zero.
            if (record_.events.empty()) {
                const DeviceButton first = record_.game == Game::A ? DeviceButton::GameA : DeviceButton::GameB;
                if (event.at != 0 || event.kind != RecordedEvent::Kind::Press || event.button != first)
                    return failed("a game starts with the press of its own button at 0");
            }
            record_.events.push_back(event);
        }
        return failed("the file ends before its end line");
    }

    std::string_view rest_;
    std::string_view line_;
    std::size_t lineNumber_ = 0;
    GameRecord record_;
    std::string error_;
};

}  // namespace

std::string gameName(Game game) { return game == Game::A ? "Game A" : "Game B"; }

// Header keys and move words must stay those the Reader knows. The events are written in the order
// they are held, without sorting, and the reader refuses moments that go back.
std::string writeGameRecord(const GameRecord& r)
{
    std::string text;
    const auto line = [&text](std::string_view key, const std::string& value) {
        text += key;
        text += ' ';
        text += value;
        text += '\n';
    };
    text += kTitle;
    text += '\n';
    line("format", std::to_string(GameRecord::kFormat));
    line("program", r.program);
    line("played", r.played);
    line("game", r.game == Game::A ? "A" : "B");
    line("score", std::to_string(r.score));
    line("misses", std::to_string(r.misses));
    // Sixteen digits and the closing zero byte. A state of 1 is written as 0000000000000001, the
    // full width the reader insists on.
    std::array<char, 17> coin{};
    std::snprintf(coin.data(), coin.size(), "%016llx", static_cast<unsigned long long>(r.coin));
    line("coin", coin.data());
    line("hiscore", std::to_string(r.start.hiScore));
    line("hero-control", r.start.heroControl ? "yes" : "no");
    line("latches", listText(std::array<bool, 2>{r.start.timeLeftRightLatch, r.start.otherGameLatch}, kLatchNames));
    line("held", listText(r.start.held, kButtonNames));
    std::string intervals;
    for (unsigned interval : r.start.intervals)
        intervals += (intervals.empty() ? "" : " ") + std::to_string(interval);
    line("intervals", intervals);
    text += "moves\n";
    for (const RecordedEvent& e : r.events) {
        text += std::to_string(e.at);
        switch (e.kind) {
        case RecordedEvent::Kind::Press:
            text += " press ";
            text += buttonName(e.button);
            break;
        case RecordedEvent::Kind::Release:
            text += " release ";
            text += buttonName(e.button);
            break;
        // The moment reached leads the line, as with other moves, and the one left comes last:
        // from 5999 to 6001 gives "6001 late 5999".
        case RecordedEvent::Kind::Late: text += " late " + std::to_string(e.from); break;
        }
        text += '\n';
    }
    text += std::to_string(r.end) + " end\n";
    return text;
}

GameRecordReading readGameRecord(std::string_view text)
{
    // The size comes first, so neither the search for a zero byte nor the parsing runs over more
    // than kMaxRecordBytes.
    if (text.size() > kMaxRecordBytes)
        return {std::nullopt, "too large to be a kept game"};
    if (text.find('\0') != std::string_view::npos)
        return {std::nullopt, "not a kept game: it holds binary data"};
    return Reader(text).read();
}

}  // namespace quibbler

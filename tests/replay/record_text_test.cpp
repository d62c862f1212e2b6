// The kept game's text: what the reader refuses, and that it refuses with one line.

#include "replay/GameRecordText.h"
#include "replay/GameReplay.h"

#include <gtest/gtest.h>

#include <string>

namespace quibbler {
namespace {

// Checks the text form of a kept game against one well-formed file, kGood. The tests read it,
// write it back, or spoil it by replacing or cutting a piece, so a refusal can be traced to that
// change. The reader answers with a record or with an error message, and the tests look at both.
// The last test goes on from the text to the replay, and shows that a record matches only while
// its claims are true.
const std::string kGood = "# Quibbler (Orvane, Brisko) Simulator: a kept game\n"
                          "format 1\n"
                          "program 5.0\n"
                          "played 2027-01-02T17:45:12\n"
                          "game B\n"
                          "score 0\n"
                          "misses 3\n"
                          "coin 0123456789abcdef\n"
                          "hiscore 90\n"
                          "hero-control no\n"
                          "latches none\n"
                          "held none\n"
                          "intervals 1 1 1 1 1 1 1 1 1\n"
                          "moves\n"
                          "0 press game-b\n"
                          "412 release game-b\n"
                          "5980 press left\n"
                          "6001 late 5999\n"
                          "6100 release left\n"
                          "41230 end\n";

// Takes the text by value, so kGood stays as it is, and changes only the first place where the
// piece is found: "press left" hits the line at 5980.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // This check does not stop the function. With a piece that is not found, replace() then throws
    // out_of_range, so a case whose pattern no longer fits kGood cannot pass unnoticed.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(RecordText, AGoodFileReadsAndWritesBackTheSame)
{
    const GameRecordReading read = readGameRecord(kGood);
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(read.record->game, Game::B);
    EXPECT_EQ(read.record->start.hiScore, 90);
    // Six lines follow "moves", but the end line becomes the record's end and not an event.
    ASSERT_EQ(read.record->events.size(), 5U);
    // A late line names no button, so the event holds GameA there, and the comparison covers that
    // field too. The last number is the moment the catch-up started from, 5999, and the first the
    // moment it reached, 6001.
    EXPECT_EQ(read.record->events[3], (RecordedEvent{RecordedEvent::Kind::Late, 6001, DeviceButton::GameA, 5999}));
    EXPECT_EQ(read.record->end, 41230U);
    // Compared byte for byte, so kGood has to keep the writer's own order of values, its spacing
    // and its heading line.
    EXPECT_EQ(writeGameRecord(*read.record), kGood);
}

TEST(RecordText, WindowsLineEndsCommentsAndBlankLinesAreFine)
{
    std::string text = replaced(kGood, "moves\n", "\n# what the player did\nmoves\n");
    std::string crlf;
    // Turns every line end into a carriage return and line feed, including those of the added
    // blank line and comment.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(readGameRecord(crlf).record) << readGameRecord(crlf).error;
}

TEST(RecordText, BadFilesAreRefusedWithOneLine)
{
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // a part of the message
    };
    // The 6 is the length of "moves" and its line break, so the header stops just before the first
    // move.
    const std::string header = kGood.substr(0, kGood.find("moves\n") + 6);
    // Several cases depend on exact lengths. The binary text needs its length of 12, 9 characters
    // and 3 zero bytes, or the string would stop at the first zero. Cutting at 60 leaves just the
    // heading and the format line; taking 10 off the end removes just "41230 end" and its line
    // break. A day has 86400000 ms, so 86400001 is the first moment refused. A late start must lie
    // between the move above, 5980, and its own moment, 6001: 6002 and 5000 miss on either side.
    const std::vector<Case> cases{
        {"empty", "", "not a kept game"},
        {"another format", "\x89PNG\r\n\x1a\n", "not a kept game"},
        {"an INI file", "[General]\nlanguage=en\n", "not a kept game"},
        {"binary", std::string("format 1\n\0\0\0", 12), "binary"},
        {"newer version", replaced(kGood, "format 1", "format 2"), "newer version"},
        {"format not a number", replaced(kGood, "format 1", "format one"), "format"},
        {"truncated in the header", kGood.substr(0, 60), "ends before its moves"},
        {"truncated in the moves", kGood.substr(0, kGood.size() - 10), "ends before its end line"},
        {"no moves", header + "0 end\n", "no moves"},
        {"missing value", replaced(kGood, "coin 0123456789abcdef\n", ""), "\"coin\" is missing"},
        {"value twice", replaced(kGood, "score 0\n", "score 0\nscore 10\n"), "twice"},
        {"unknown value", replaced(kGood, "score 0\n", "score 0\nlives 9\n"), "not a value"},
        {"score above the face", replaced(kGood, "score 0", "score 10000"), "score"},
        {"negative score", replaced(kGood, "score 0", "score -10"), "score"},
        {"four misses", replaced(kGood, "misses 3", "misses 4"), "misses"},
        {"short coin", replaced(kGood, "coin 0123456789abcdef", "coin 12"), "coin"},
        {"game C", replaced(kGood, "game B", "game C"), "game"},
        {"bad date", replaced(kGood, "2027-01-02T17:45:12", "yesterday"), "played"},
        {"too few intervals", replaced(kGood, "intervals 1 1 1 1 1 1 1 1 1", "intervals 1 1"), "intervals"},
        {"too many intervals", replaced(kGood, "intervals 1 1 1 1 1 1 1 1 1", "intervals 1 1 1 1 1 1 1 1 1 1"),
         "intervals"},
        {"unknown held button", replaced(kGood, "held none", "held jump"), "held"},
        {"latch twice", replaced(kGood, "latches none", "latches other-game other-game"), "latches"},
        {"moments going back", replaced(kGood, "5980 press left", "300 press left"), "before the one above"},
        {"moment past a day", replaced(kGood, "41230 end", "86400001 end"), "moment"},
        {"moment not a number", replaced(kGood, "5980 press", "59x0 press"), "moment"},
        {"moment overflows", replaced(kGood, "41230 end", "99999999999999999999999 end"), "moment"},
        {"unknown button", replaced(kGood, "press left", "press jump"), "not a button"},
        {"unknown move", replaced(kGood, "press left", "shake left"), "not a move"},
        {"late after its own moment", replaced(kGood, "late 5999", "late 6002"), "late"},
        {"late before the move above", replaced(kGood, "late 5999", "late 5000"), "late"},
        {"first move not the game's press", replaced(kGood, "0 press game-b", "0 press game-a"), "starts with"},
        {"first move not at 0", replaced(kGood, "0 press game-b", "5 press game-b"), "starts with"},
        {"more after the end", kGood + "41300 press left\n", "more after"},
        {"too large", kGood + std::string(kMaxRecordBytes, '#'), "too large"},
    };
    for (const Case& c : cases) {
        const GameRecordReading read = readGameRecord(c.text);
        EXPECT_FALSE(read.record) << c.what;
        // Only a part of the message is compared, so its wording can change around that part.
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(RecordText, EveryCutOfAGoodFileIsReadOrRefusedWithoutHarm)
{
    // Runs over every shorter beginning of the file, from no bytes at all to all but the last one.
    for (std::size_t n = 0; n < kGood.size(); ++n) {
        const GameRecordReading read = readGameRecord(kGood.substr(0, n));
        EXPECT_TRUE(read.record || !read.error.empty()) << n;
        // Without its last byte the file still ends in "41230 end" and may be read. One byte less
        // leaves "41230 en", which must be refused, as must every shorter cut.
        EXPECT_TRUE(!read.record || n >= kGood.size() - 1) << n << ": only the last line break may go";
    }
}

TEST(RecordText, AChangedClaimNoLongerMatchesItsReplay)
{
    // An idle Game B: no one moves after the first press, so the replay misses three
    // items and ends with the score the file claims only if the claim is true.
    GameRecord r = *readGameRecord(kGood).record;
    // The claims in kGood belonged to the longer list of moves, so they are replaced below by what
    // the replay of these two gives.
    r.events.resize(2);  // the press and release of Game B only
    const ReplayOutcome outcome = replayInVirtualTime(r);
    // Checked before the outcome is copied, since only a game that has ended has a final score and
    // end to claim.
    ASSERT_TRUE(outcome.ended);
    r.end = outcome.end;
    r.score = outcome.score;
    r.misses = outcome.misses;
    EXPECT_TRUE(replayInVirtualTime(r).matches(r));
    GameRecord claimed = r;
    claimed.score += 10;
    // The claimed score takes no part in the replay, so raising it leaves the outcome as it was
    // and the two differ by 10.
    EXPECT_FALSE(replayInVirtualTime(claimed).matches(claimed));
    GameRecord otherCoin = r;
    // Flips the lowest bit of the coin's state. The old claims are not compared here, because
    // other draws may lead to another score and end.
    otherCoin.coin ^= 1;
    const ReplayOutcome other = replayInVirtualTime(otherCoin);
    EXPECT_TRUE(other.ended);  // a different game, but a game all the same
}

}  // namespace
}  // namespace quibbler

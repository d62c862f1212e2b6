/*
 * Takes each path in turn: reads the file up to a size limit, parses it into a record, replays
 * that and compares the outcome with the claim. A file that fails at reading or parsing is
 * reported and skipped, so the rest are still checked. The returned status keeps the worst result
 * met.
 */
#include "replay/VerifyGames.h"

#include "replay/GameRecordText.h"
#include "replay/GameReplay.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quibbler {

std::string printablePath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        // A plain char may be signed; bytes from 0x80 up would then be negative and pass for
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02x", u);
            out += hex.data();
        } else {
            out += c;
        }
    }
    return out;
}

GameFileText readGameFile(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found)
        return {{}, "no such file"};
    if (status.type() == std::filesystem::file_type::directory)
        return {{}, "a folder, not a kept game"};
    // Tested before the open, since opening a pipe can wait for a writer.
    if (status.type() != std::filesystem::file_type::regular)
        return {{}, "not a regular file"};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {{}, "cannot be opened"};
    // One byte past the limit, so a longer file can be told from one of exactly that size without
    // reading it whole.
    std::string text(kMaxRecordBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, not bad, so it is no error here.
    if (file.bad())
        return {{}, "cannot be read"};
    text.resize(static_cast<std::size_t>(file.gcount()));
    return {std::move(text), {}};
}

int verifyGames(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (const std::string& path : paths) {
        const std::string name = printablePath(path);
        GameFileText file = readGameFile(path);
        GameRecordReading read;
        if (file.problem.empty())
            read = readGameRecord(file.text);
        if (!read.record) {
            err << name << ": " << (file.problem.empty() ? read.error : file.problem) << '\n';
            status = 2;
            continue;
        }
        const GameRecord& claim = *read.record;
        const ReplayOutcome replayed = replayInVirtualTime(claim);
        out << name << ": " << gameName(claim.game) << ", replayed score " << replayed.score << " and misses "
            << replayed.misses << ", the file claims " << claim.score << " and " << claim.misses;
        if (replayed.matches(claim)) {
            out << ": matches\n";
            continue;
        }
        out << ": does not match";
        if (!replayed.ended)
            out << " (the replay does not come to an end)";
        else if (replayed.end != claim.end)
            out << " (the replay ends at " << replayed.end << " ms, the file at " << claim.end << " ms)";
        out << '\n';
        // A mismatch after an unreadable file leaves the 2.
        if (status == 0)
            status = 1;
    }
    return status;
}

} // namespace quibbler

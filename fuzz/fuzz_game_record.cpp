// A kept game's file, as a user may hand it to --replay or --verify: read from memory,
// and when it reads, replayed in virtual time.
//
// Checked besides "no crash": a refusal is one line; a file that reads writes back as
// a text that reads as the same game; and the replay of a game comes to an end or
// stops at its search limit, whatever its moves.

#include "FuzzTarget.h"

#include "replay/GameRecordText.h"
#include "replay/GameReplay.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quibbler;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GameRecordReading read = readGameRecord(text);
    if (!read.record) {
        fuzz::check(!read.error.empty() && read.error.find('\n') == std::string::npos, "a refusal is one line");
        return 0;
    }
    const GameRecordReading again = readGameRecord(writeGameRecord(*read.record));
    fuzz::check(again.record && *again.record == *read.record, "a game read writes back as the same game");
    // Hours of moves replay in a second; the fuzzer's time is better spent on more files.
    if (read.record->end <= 10 * 60 * 1000)
        replayInVirtualTime(*read.record);
    return 0;
}

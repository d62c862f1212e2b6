#pragma once
// The one reading of integers written as text, shared by "Config.ini" and the
// settings store: optional leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$" or "0x". Nothing may follow the digits.
// Decimal must fit a signed 32-bit integer; hexadecimal is a 32-bit pattern, so
// "$FFFFFFFF" is -1.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quibbler {

std::optional<std::int32_t> parseInteger(std::string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other character.
int hexDigit(char c);

} // namespace quibbler

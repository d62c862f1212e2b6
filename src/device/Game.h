#pragma once
// The device's two games.

#include <cstdint>

namespace quibbler {

enum class Game : std::uint8_t { A, B };

} // namespace quibbler

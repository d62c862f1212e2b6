#pragma once
// Reading one effect's file into memory as a sample for the open mixer device.

#include <cstdint>

struct Mix_Chunk;

namespace quibbler {

// The largest sound file read: minutes of sound, far more than any effect. A larger file
// is not loaded, so no file can make loading take any amount of memory.
inline constexpr std::int64_t kMaxSampleFileBytes = std::int64_t{64} << 20;
// The most memory loading one sample may take, the sample in the device's format
// included: minutes of sound as well.
inline constexpr std::uint64_t kMaxSampleBytes = std::uint64_t{64} << 20;

// The whole file as a sample in the open device's format, or null when it is no regular
// file, is larger than kMaxSampleFileBytes, is no WAV file SDL can read, or would take
// more than minutes of sound in memory. The caller owns the sample (Mix_FreeChunk).
Mix_Chunk* loadSample(const char* path) noexcept;

} // namespace quibbler

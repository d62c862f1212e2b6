#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace soundgen {

// Writes a mono 16-bit PCM WAV file; false when the file cannot be written.
bool writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate);

} // namespace soundgen

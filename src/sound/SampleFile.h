#pragma once
// Reading one effect's file into memory as sound in the audio device's format.

#include <cstdint>
#include <optional>
#include <vector>

namespace quibbler {

class SdlAudio;

// What the device plays: 22050 frames a second of 16-bit stereo in the machine's byte
// order. The device is opened for exactly this (SDL converts for the hardware itself).
struct AudioFormat {
    int rate;
    std::uint16_t format;  // an SDL_AudioFormat
    int channels;
};
extern const AudioFormat kDeviceFormat;

// The largest sound file read: minutes of sound, far more than any effect. A larger file
// is not loaded, so no file can make loading take any amount of memory.
inline constexpr std::int64_t kMaxSampleFileBytes = std::int64_t{64} << 20;
// The most memory loading one sample may take, the sample in the device's format
// included: minutes of sound as well.
inline constexpr std::uint64_t kMaxSampleBytes = std::uint64_t{64} << 20;

using SampleData = std::vector<std::uint8_t>;  // whole frames in kDeviceFormat

// The whole file as sound in kDeviceFormat, or nothing when it is no regular file, is
// larger than kMaxSampleFileBytes, is no WAV file SDL can read, or would take more than
// minutes of sound in memory.
std::optional<SampleData> loadSample(const SdlAudio& sdl, const char* path) noexcept;

} // namespace quibbler

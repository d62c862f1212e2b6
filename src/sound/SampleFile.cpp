#include "sound/SampleFile.h"

#include "sound/SdlAudio.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace quibbler {

const AudioFormat kDeviceFormat{22050, AUDIO_S16SYS, 2};

namespace {

std::uint32_t littleEndian(const std::vector<Uint8>& bytes, std::size_t at, int size) noexcept
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

void setLittleEndian32(std::vector<Uint8>& bytes, std::size_t at, std::uint32_t value) noexcept
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<Uint8>(value >> (8 * i));
}

bool named(const std::vector<Uint8>& bytes, std::size_t at, const char (&name)[5]) noexcept
{
    return std::memcmp(bytes.data() + at, name, 4) == 0;
}

// What the first format and data chunks of a WAV file say about its sound.
struct WavSound {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;  // frames per second
    std::uint32_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// Reads a RIFF WAVE file's chunks. SDL's WAV reader allocates the length a chunk header
// declares before it reads the chunk, so a file of fifty bytes declaring a 4 GiB chunk
// asks for 4 GiB; the reader only ever uses the bytes that are there, so each length is
// cut to what the file holds first. None when the file is no RIFF WAVE file or lacks its
// format or data chunk.
std::optional<WavSound> fitWav(std::vector<Uint8>& wav) noexcept
{
    constexpr std::size_t kHeader = 8;  // four-letter name, then the length
    if (wav.size() < 12 || !named(wav, 0, "RIFF") || !named(wav, 8, "WAVE"))
        return std::nullopt;
    if (littleEndian(wav, 4, 4) > wav.size() - kHeader)
        setLittleEndian32(wav, 4, static_cast<std::uint32_t>(wav.size() - kHeader));
    WavSound sound;
    bool format = false;
    bool data = false;
    for (std::size_t at = 12; at <= wav.size() && wav.size() - at >= kHeader;) {
        const std::size_t left = wav.size() - at - kHeader;
        std::uint32_t length = littleEndian(wav, at + 4, 4);
        if (length > left) {
            length = static_cast<std::uint32_t>(left);
            setLittleEndian32(wav, at + 4, length);
        }
        if (!format && named(wav, at, "fmt ") && length >= 16) {
            format = true;
            sound.channels = littleEndian(wav, at + kHeader + 2, 2);
            sound.rate = littleEndian(wav, at + kHeader + 4, 4);
            sound.bitsPerSample = littleEndian(wav, at + kHeader + 14, 2);
        } else if (!data && named(wav, at, "data")) {
            data = true;
            sound.dataBytes = length;
        }
        at += kHeader + length + (length & 1U);  // chunks start at even offsets
    }
    if (!format || !data)
        return std::nullopt;
    return sound;
}

// An upper bound of the memory loading takes: the sound converted to the device's rate
// and format, twice over for SDL's working buffers. A rate of a few frames per second
// turns a small file into hours of sound at the device's rate; a bound on the file's
// size alone would not stop that.
std::uint64_t loadingBytes(const WavSound& sound) noexcept
{
    // No encoding SDL reads holds more than one sample in four bits.
    const std::uint64_t bits = std::max<std::uint32_t>(sound.bitsPerSample, 4);
    const std::uint64_t frames =
        std::uint64_t{sound.dataBytes} * 8 / bits / std::max<std::uint32_t>(sound.channels, 1) + 1;
    const std::uint64_t deviceFrames =
        frames * (static_cast<std::uint64_t>(kDeviceFormat.rate) / std::max<std::uint32_t>(sound.rate, 1) + 1);
    const std::uint64_t deviceFrameBytes =
        static_cast<std::uint64_t>(kDeviceFormat.channels) * (SDL_AUDIO_BITSIZE(kDeviceFormat.format) / 8);
    return 2 * deviceFrames * deviceFrameBytes;
}

struct WavFree {
    const SdlAudio* sdl;
    void operator()(Uint8* buffer) const noexcept { sdl->SDL_FreeWAV(buffer); }
};

// The file's sound as SDL reads it, converted to the device's format.
std::optional<SampleData> decode(const SdlAudio& sdl, const std::vector<Uint8>& bytes) noexcept
{
    SDL_RWops* memory = sdl.SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (memory == nullptr)
        return std::nullopt;
    SDL_AudioSpec fileFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (sdl.SDL_LoadWAV_RW(memory, 1, &fileFormat, &buffer, &length) == nullptr)
        return std::nullopt;
    const std::unique_ptr<Uint8, WavFree> wav{buffer, WavFree{&sdl}};
    SDL_AudioCVT cvt{};
    if (sdl.SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, kDeviceFormat.format,
                              static_cast<Uint8>(kDeviceFormat.channels), kDeviceFormat.rate) < 0)
        return std::nullopt;
    const std::uint64_t working = std::uint64_t{length} * static_cast<std::uint64_t>(std::max(cvt.len_mult, 1));
    if (working > kMaxSampleBytes)
        return std::nullopt;
    SampleData sound;
    try {
        sound.resize(static_cast<std::size_t>(working));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::copy_n(buffer, length, sound.begin());
    if (cvt.needed != 0) {
        cvt.buf = sound.data();
        cvt.len = static_cast<int>(length);
        if (sdl.SDL_ConvertAudio(&cvt) != 0)
            return std::nullopt;
        length = static_cast<Uint32>(std::max(cvt.len_cvt, 0));
    }
    const std::size_t frameBytes =
        static_cast<std::size_t>(kDeviceFormat.channels) * (SDL_AUDIO_BITSIZE(kDeviceFormat.format) / 8);
    sound.resize(std::min<std::size_t>(length, sound.size()) / frameBytes * frameBytes);
    sound.shrink_to_fit();
    return sound;
}

} // namespace

// The file is read here rather than by SDL, and only a regular file is read, since a
// pipe or a device named like a sample could block or never end. Only WAV files are
// decoded.
std::optional<SampleData> loadSample(const SdlAudio& sdl, const char* path) noexcept
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(kMaxSampleFileBytes))
        return std::nullopt;
    std::vector<Uint8> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
        std::ifstream file(path, std::ios::binary);
        if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::optional<WavSound> sound = fitWav(bytes);
    if (!sound || loadingBytes(*sound) > kMaxSampleBytes)
        return std::nullopt;
    return decode(sdl, bytes);
}

} // namespace quibbler

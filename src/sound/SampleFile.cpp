#include "sound/SampleFile.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace quibbler {
namespace {

struct FileClose {
    void operator()(SDL_RWops* file) const noexcept { SDL_RWclose(file); }
};

std::uint32_t littleEndian(const std::vector<Uint8>& bytes, std::size_t at, int size) noexcept {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

void setLittleEndian32(std::vector<Uint8>& bytes, std::size_t at, std::uint32_t value) noexcept {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<Uint8>(value >> (8 * i));
    }
}

bool named(const std::vector<Uint8>& bytes, std::size_t at, const char (&name)[5]) noexcept {
    return std::memcmp(bytes.data() + at, name, 4) == 0;
}

// What the first format and data chunks of a WAV file say about its sound.
struct WavSound {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;           // frames per second
    std::uint32_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// Reads a RIFF WAVE file's chunks. SDL's WAV reader allocates the length a chunk header
// declares before it reads the chunk, so a file of fifty bytes declaring a 4 GiB chunk
// asks for 4 GiB; the reader only ever uses the bytes that are there, so each length is
// cut to what the file holds first. None when the file is no RIFF WAVE file or lacks its
// format or data chunk.
std::optional<WavSound> fitWav(std::vector<Uint8>& wav) noexcept {
    constexpr std::size_t kHeader = 8;  // four-letter name, then the length
    if (wav.size() < 12 || !named(wav, 0, "RIFF") || !named(wav, 8, "WAVE")) {
        return std::nullopt;
    }
    if (littleEndian(wav, 4, 4) > wav.size() - kHeader) {
        setLittleEndian32(wav, 4, static_cast<std::uint32_t>(wav.size() - kHeader));
    }
    WavSound sound;
    bool format = false;
    bool data = false;
    for (std::size_t at = 12; at <= wav.size() && wav.size() - at >= kHeader;) {
        const std::size_t room = wav.size() - at - kHeader;
        std::uint32_t length = littleEndian(wav, at + 4, 4);
        if (length > room) {
            length = static_cast<std::uint32_t>(room);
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
    if (!format || !data) {
        return std::nullopt;
    }
    return sound;
}

// An upper bound of the memory loading takes: the sound converted to the open device's
// rate and format, twice over for SDL's working buffers. A rate of a few frames per
// second turns a small file into hours of sound at the device's rate; a bound on the
// file's size alone would not stop that.
std::optional<std::uint64_t> loadingBytes(const WavSound& sound) noexcept {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return std::nullopt;
    }
    // No encoding SDL reads holds more than one sample in four bits.
    const std::uint64_t bits = std::max<std::uint32_t>(sound.bitsPerSample, 4);
    const std::uint64_t frames = std::uint64_t{sound.dataBytes} * 8 / bits / std::max<std::uint32_t>(sound.channels, 1) + 1;
    const std::uint64_t deviceFrames = frames * (static_cast<std::uint64_t>(rate) / std::max<std::uint32_t>(sound.rate, 1) + 1);
    const std::uint64_t deviceFrameBytes = static_cast<std::uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    return 2 * deviceFrames * deviceFrameBytes;
}

} // namespace

// The file is read here rather than by SDL_mixer, which leaves a file open when the
// contents are not a sound it recognises; and only a regular file is read, since a pipe
// or a device named like a sample could block or never end. Only WAV files reach the
// mixer: it would take other formats too, and some of them (FLAC, AIFF) turn a few bytes
// into any amount of sound.
Mix_Chunk* loadSample(const char* path) noexcept {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    const std::unique_ptr<SDL_RWops, FileClose> file{SDL_RWFromFile(path, "rb")};
    const Sint64 size = file ? SDL_RWsize(file.get()) : -1;
    if (size < 0 || size > kMaxSampleFileBytes) {
        return nullptr;
    }
    std::vector<Uint8> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (SDL_RWread(file.get(), bytes.data(), 1, bytes.size()) != bytes.size()) {
        return nullptr;
    }
    const std::optional<WavSound> sound = fitWav(bytes);
    const std::optional<std::uint64_t> needs = sound ? loadingBytes(*sound) : std::nullopt;
    if (!needs || *needs > kMaxSampleBytes) {
        return nullptr;
    }
    const std::unique_ptr<SDL_RWops, FileClose> memory{SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))};
    return memory ? Mix_LoadWAV_RW(memory.get(), 0) : nullptr;
}

} // namespace quibbler

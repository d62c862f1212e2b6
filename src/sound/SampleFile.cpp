#include "sound/SampleFile.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace quibbler {
namespace {

struct FileClose {
    void operator()(SDL_RWops* file) const noexcept { SDL_RWclose(file); }
};

std::uint32_t littleEndian32(const std::vector<Uint8>& bytes, std::size_t at) noexcept {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void setLittleEndian32(std::vector<Uint8>& bytes, std::size_t at, std::uint32_t value) noexcept {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<Uint8>(value >> (8 * i));
    }
}

// SDL's WAV reader allocates the length a chunk header declares before it reads the chunk,
// so a file of fifty bytes declaring a 4 GiB chunk asks for 4 GiB. The reader only ever
// uses the bytes that are there, so each length is cut to what the file holds first.
void fitChunkLengths(std::vector<Uint8>& wav) noexcept {
    constexpr std::size_t kHeader = 8;  // four-letter name, then the length
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0) {
        return;
    }
    if (littleEndian32(wav, 4) > wav.size() - kHeader) {
        setLittleEndian32(wav, 4, static_cast<std::uint32_t>(wav.size() - kHeader));
    }
    for (std::size_t at = 12; wav.size() - at >= kHeader;) {
        const std::size_t room = wav.size() - at - kHeader;
        std::uint32_t length = littleEndian32(wav, at + 4);
        if (length > room) {
            length = static_cast<std::uint32_t>(room);
            setLittleEndian32(wav, at + 4, length);
        }
        at += kHeader + length + (length & 1U);  // chunks start at even offsets
        if (at > wav.size()) {
            break;
        }
    }
}

} // namespace

// The file is read here rather than by SDL_mixer, which leaves a file open when the
// contents are not a sound it recognises; and only a regular file is read, since a pipe
// or a device named like a sample could block or never end.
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
    fitChunkLengths(bytes);
    const std::unique_ptr<SDL_RWops, FileClose> memory{SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))};
    return memory ? Mix_LoadWAV_RW(memory.get(), 0) : nullptr;
}


} // namespace quibbler

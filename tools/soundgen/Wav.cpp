/*
 * Builds the whole file in memory, header first and then the samples, and writes it out in one
 * call. The header's sizes are computed from the sample count beforehand, so nothing is patched
 * afterwards.
 */
#include "Wav.h"

#include <fstream>
#include <string_view>
#include <vector>

namespace soundgen {
namespace {

// RIFF is little-endian whatever the machine is, so every field is written
// byte by byte.
class LittleEndianWriter {
public:
    void text(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    // Lowest byte first: 22050 is 0x5622, which u32() stores as 22 56 00 00.
    void put(std::uint32_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::vector<char> bytes_;
};

} // namespace

bool writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate)
{
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    LittleEndianWriter w;
    w.text("RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples.
    w.u32(36 + dataBytes);
    w.text("WAVE");
    w.text("fmt ");
    w.u32(16);
    w.u16(1); // PCM
    w.u16(kChannels);
    w.u32(static_cast<std::uint32_t>(sampleRate));
    w.u32(static_cast<std::uint32_t>(sampleRate) * kBlockAlign);
    w.u16(kBlockAlign);
    w.u16(kBitsPerSample);
    w.text("data");
    w.u32(dataBytes);
    for (std::int16_t s : samples)
        w.u16(static_cast<std::uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(w.bytes().data(), static_cast<std::streamsize>(w.bytes().size()));
    // Closing flushes the buffer, so good() also reports a late write error; a failed open has
    // already set the fail bit.
    file.close();
    return file.good();
}

} // namespace soundgen

#pragma once
// The effects sounding now, each on a channel of its own, and the sum of them that the
// audio output plays: plain C++ that needs no audio library, shared between the thread
// that starts effects and whichever thread an output mixes on.

#include "sound/SampleFile.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace quibbler {

class Mixer {
public:
    static constexpr int kChannels = 64;
    static constexpr std::size_t kFrameBytes = 4;  // 16-bit stereo

    // Puts the sample on a free channel, to be heard from its first frame in the next buffer
    // mixed; false when every channel is busy (the effect is simply not heard). The sample
    // must outlive its playing.
    bool start(const SampleData& sample) noexcept;
    void silence() noexcept;  // every channel free at once
    int playing() const noexcept;
    // Milliseconds, rounded up, until the longest effect sounding now is mixed out; 0 in silence.
    int msUntilSilent() const noexcept;

    // Fills `length` bytes with the sum of the channels, each from where it got to, in full and
    // at its own volume, clipped to 16 bits; silence where nothing sounds. Returns whether any
    // effect was in the buffer.
    bool mix(std::uint8_t* stream, std::size_t length) noexcept;
    // When mix() last put an effect in a buffer (the clock's epoch before the first).
    std::chrono::steady_clock::time_point lastSounded() const noexcept
    {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastSounded_.load()));
    }

private:
    struct Channel {
        const SampleData* sample = nullptr;  // null: free
        std::size_t at = 0;                  // bytes played
    };

    mutable std::mutex mutex_;
    std::array<Channel, kChannels> channels_{};
    std::atomic<std::chrono::steady_clock::rep> lastSounded_{0};
};

} // namespace quibbler

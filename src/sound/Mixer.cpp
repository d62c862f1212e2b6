/*
 * Keeps a fixed table of channels, each a pointer to a sample and the number of its bytes already
 * played. start() fills a free entry, mix() adds the next stretch of each taken one into the
 * output buffer and frees it once its sample runs out, and silence() frees them together. The
 * table is read and changed under one mutex, so an effect started during a mix waits for the next
 * buffer. Samples are borrowed, not copied.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quibbler {

// An empty sample also takes a channel and returns true; the next mix() adds nothing for it and
// frees the channel.
bool Mixer::start(const SampleData& sample) noexcept
{
    const std::lock_guard lock{mutex_};
    const auto free =
        std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.sample == nullptr; });
    if (free == channels_.end())
        return false;
    *free = Channel{&sample, 0};
    return true;
}

void Mixer::silence() noexcept
{
    const std::lock_guard lock{mutex_};
    channels_.fill(Channel{});
}

int Mixer::playing() const noexcept
{
    const std::lock_guard lock{mutex_};
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.sample != nullptr; }));
}

int Mixer::msUntilSilent() const noexcept
{
    std::size_t left = 0;
    {
        const std::lock_guard lock{mutex_};
        for (const Channel& c : channels_)
            if (c.sample != nullptr)
                left = std::max(left, c.sample->size() - c.at);
    }
    const std::size_t bytesPerSecond = static_cast<std::size_t>(kDeviceFormat.rate) * kFrameBytes;
    // Adding bytesPerSecond - 1 rounds up: at 22050 frames of 4 bytes, 88200 bytes a second, one
    // frame left gives (4000 + 88199) / 88200 = 1 ms, and nothing left gives 0.
    return static_cast<int>((left * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

bool Mixer::mix(std::uint8_t* stream, std::size_t length) noexcept
{
    std::memset(stream, 0, length);  // silence in signed 16-bit
    const std::size_t samples = length / sizeof(std::int16_t);
    bool sounded = false;
    const std::lock_guard lock{mutex_};
    for (Channel& channel : channels_) {
        if (channel.sample == nullptr)
            continue;
        sounded = true;
        const std::size_t count = std::min(channel.sample->size() - channel.at, samples * sizeof(std::int16_t));
        const std::uint8_t* from = channel.sample->data() + channel.at;
        for (std::size_t i = 0; i < count / sizeof(std::int16_t); ++i) {
            std::int16_t out = 0;
            std::int16_t in = 0;
            // Copied through memcpy because a byte buffer need not be aligned for 16-bit access.
            std::memcpy(&out, stream + i * sizeof out, sizeof out);
            std::memcpy(&in, from + i * sizeof in, sizeof in);
            // Added as int, so 30000 + 10000 reaches 40000 and is clipped to 32767 instead of
            // wrapping to a negative sample.
            const int sum = std::clamp(int{out} + int{in}, int{std::numeric_limits<std::int16_t>::min()},
                                       int{std::numeric_limits<std::int16_t>::max()});
            out = static_cast<std::int16_t>(sum);
            std::memcpy(stream + i * sizeof out, &out, sizeof out);
        }
        channel.at += count;
        if (channel.at >= channel.sample->size())
            channel = Channel{};
    }
    if (sounded)
        lastSounded_ = std::chrono::steady_clock::now().time_since_epoch().count();
    return sounded;
}

} // namespace quibbler

#include "sound/PulseOutput.h"

#include "sound/ClientLibrary.h"
#include "sound/Mixer.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <new>

namespace quibbler {

#define QUIBBLER_PULSE_FUNCTIONS(X)  \
    X(pa_threaded_mainloop_new)      \
    X(pa_threaded_mainloop_free)     \
    X(pa_threaded_mainloop_start)    \
    X(pa_threaded_mainloop_stop)     \
    X(pa_threaded_mainloop_lock)     \
    X(pa_threaded_mainloop_unlock)   \
    X(pa_threaded_mainloop_wait)     \
    X(pa_threaded_mainloop_signal)   \
    X(pa_threaded_mainloop_get_api)  \
    X(pa_context_new)                \
    X(pa_context_unref)              \
    X(pa_context_connect)            \
    X(pa_context_disconnect)         \
    X(pa_context_get_state)          \
    X(pa_context_set_state_callback) \
    X(pa_stream_new)                 \
    X(pa_stream_unref)               \
    X(pa_stream_connect_playback)    \
    X(pa_stream_disconnect)          \
    X(pa_stream_get_state)           \
    X(pa_stream_set_state_callback)  \
    X(pa_stream_set_write_callback)  \
    X(pa_stream_begin_write)         \
    X(pa_stream_write)               \
    X(pa_stream_cork)                \
    X(pa_operation_unref)

// One pointer per libpulse function called, named as in libpulse.
struct PulseFunctions {
    QUIBBLER_PULSE_FUNCTIONS(QUIBBLER_LIBRARY_POINTER)

    bool findAll(RuntimeLibrary& library) noexcept { return true QUIBBLER_PULSE_FUNCTIONS(QUIBBLER_LIBRARY_FIND); }
};

namespace {

// 80 ms buffered on the server, asked for a quarter at a time. Left to itself (without
// PA_STREAM_ADJUST_LATENCY) the server gives the sink what the buffer leaves over two requests:
// 40 ms, so the sink wakes 25 times a second while it runs rather than 50 (the same 80 ms
// adjusted gave it 20 ms; in a game the server then woke 90 times a second, now 48). The buffer
// stays 80 ms: an effect started while another sounds goes out after what the stream holds, and
// an effect after a pause is heard at once all the same, the server rewinding the sink to mix it
// in. A larger buffer (200 ms) cost a little less again but would hold such an effect that long.
constexpr std::uint32_t kTargetBytes = 1764 * Mixer::kFrameBytes;
constexpr std::uint32_t kRequestBytes = 441 * Mixer::kFrameBytes;
constexpr auto kStreamFlags = PA_STREAM_NOFLAGS;

pa_buffer_attr bufferAttributes()
{
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = kTargetBytes;
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = kRequestBytes;
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    return attributes;
}

} // namespace

std::unique_ptr<AudioOutput> PulseOutput::create(Mixer& mixer, const char* library) noexcept
{
    const PulseFunctions* pulse = clientLibrary<PulseFunctions>(library);
    if (pulse == nullptr)
        return nullptr;
    try {
        return std::make_unique<PulseOutput>(*pulse, mixer);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The whole target, and a little for the server's own rounding of it.
int PulseOutput::latencyMs() const noexcept
{
    return static_cast<int>(kTargetBytes / Mixer::kFrameBytes * 1000 / static_cast<std::uint32_t>(kDeviceFormat.rate)) +
           10;
}

void PulseOutput::stateChanged(void* self) noexcept
{
    auto& output = *static_cast<PulseOutput*>(self);
    if (output.context_ != nullptr) {
        const pa_context_state_t state = output.pa_.pa_context_get_state(output.context_);
        if (!PA_CONTEXT_IS_GOOD(state))
            output.fail();
    }
    if (output.stream_ != nullptr) {
        const pa_stream_state_t state = output.pa_.pa_stream_get_state(output.stream_);
        if (!PA_STREAM_IS_GOOD(state))
            output.fail();
    }
    output.pa_.pa_threaded_mainloop_signal(output.loop_, 0);
}

// On libpulse's thread, its main loop locked: the server takes `bytes` more.
void PulseOutput::writable(pa_stream* stream, std::size_t bytes, void* self) noexcept
{
    auto& output = *static_cast<PulseOutput*>(self);
    if (output.playing())  // a corked stream takes nothing: resume() fills it
        output.writeMixed(stream, bytes, PA_SEEK_RELATIVE);
}

void PulseOutput::writeMixed(pa_stream* stream, std::size_t bytes, int seekMode) noexcept
{
    auto seek = static_cast<pa_seek_mode_t>(seekMode);
    while (bytes > 0) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_.pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr || size == 0)
            return;
        size -= size % Mixer::kFrameBytes;
        if (size == 0)
            return;
        mixer_.mix(static_cast<std::uint8_t*>(data), size);
        if (pa_.pa_stream_write(stream, data, size, nullptr, 0, seek) < 0)
            return;
        seek = PA_SEEK_RELATIVE;
        bytes -= std::min(bytes, size);
    }
}

bool PulseOutput::startLoop() noexcept
{
    loop_ = pa_.pa_threaded_mainloop_new();
    if (loop_ != nullptr && pa_.pa_threaded_mainloop_start(loop_) >= 0)
        return true;
    stopLoop();
    return false;
}

void PulseOutput::lockLoop() noexcept { pa_.pa_threaded_mainloop_lock(loop_); }

void PulseOutput::unlockLoop() noexcept { pa_.pa_threaded_mainloop_unlock(loop_); }

bool PulseOutput::connect() noexcept
{
    const auto wait = [this](auto ready) {
        while (!failed() && !ready())
            pa_.pa_threaded_mainloop_wait(loop_);
        return !failed();
    };
    context_ = pa_.pa_context_new(pa_.pa_threaded_mainloop_get_api(loop_), "Quibbler Simulator");
    if (context_ == nullptr)
        return false;
    pa_.pa_context_set_state_callback(
        context_, [](pa_context*, void* self) { stateChanged(self); }, this);
    if (pa_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (!wait([this] { return pa_.pa_context_get_state(context_) == PA_CONTEXT_READY; }))
        return false;
    const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(kDeviceFormat.rate),
                              static_cast<std::uint8_t>(kDeviceFormat.channels)};
    stream_ = pa_.pa_stream_new(context_, "Effects", &format, nullptr);
    if (stream_ == nullptr)
        return false;
    pa_.pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* self) { stateChanged(self); }, this);
    pa_.pa_stream_set_write_callback(stream_, &PulseOutput::writable, this);
    const pa_buffer_attr attributes = bufferAttributes();
    if (pa_.pa_stream_connect_playback(stream_, nullptr, &attributes, kStreamFlags, nullptr, nullptr) < 0)
        return false;
    return wait([this] { return pa_.pa_stream_get_state(stream_) == PA_STREAM_READY; });
}

void PulseOutput::disconnect() noexcept
{
    if (stream_ != nullptr) {
        pa_.pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_.pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_.pa_stream_disconnect(stream_);
        pa_.pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_.pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_.pa_context_disconnect(context_);
        pa_.pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseOutput::stopLoop() noexcept
{
    if (loop_ == nullptr)
        return;
    pa_.pa_threaded_mainloop_stop(loop_);
    pa_.pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

void PulseOutput::stopStream() noexcept
{
    if (pa_operation* cork = pa_.pa_stream_cork(stream_, 1, nullptr, nullptr))
        pa_.pa_operation_unref(cork);
}

void PulseOutput::startStream() noexcept
{
    // Uncorked first, then the effect written over the silence the stream held, from the frame
    // the server reads next: that write ends the stream's standstill, and the server rewinds the
    // sink and plays it whole. Written while still corked, the effect lost its first 0.1-1.8 ms
    // (the sink had mixed that much of it ahead and dropped it at the uncork); dropped with a
    // flush at the pause, 1.8 ms every time.
    if (pa_operation* uncork = pa_.pa_stream_cork(stream_, 0, nullptr, nullptr))
        pa_.pa_operation_unref(uncork);
    writeMixed(stream_, kTargetBytes, PA_SEEK_RELATIVE_ON_READ);
}

} // namespace quibbler

/*
 * Plays the mixer through a PipeWire stream, with its functions called through a table filled at
 * run time. The overridden hooks build on each other: startLoop() makes the loop that connect()
 * needs for its context, core and stream, disconnect() drops stream and core, and stopLoop() then
 * frees context and loop. Meanwhile PipeWire calls back through the listener: process() fills
 * buffers on the data thread, and stateChanged() reports on the loop's thread whether the stream
 * is usable. connect() sleeps on the loop until that report comes, with ready_ carrying the
 * answer.
 */
#include "sound/PipeWireOutput.h"

#include "sound/ClientLibrary.h"
#include "sound/Mixer.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <string>
#include <utility>

namespace quibbler {

// Expanded twice below, into the table's pointers and into the lookups of findAll(), so a function
// added here gets both.
#define QUIBBLER_PIPEWIRE_FUNCTIONS(X) \
    X(pw_init)                         \
    X(pw_thread_loop_new)              \
    X(pw_thread_loop_destroy)          \
    X(pw_thread_loop_start)            \
    X(pw_thread_loop_stop)             \
    X(pw_thread_loop_lock)             \
    X(pw_thread_loop_unlock)           \
    X(pw_thread_loop_get_loop)         \
    X(pw_thread_loop_timed_wait)       \
    X(pw_thread_loop_signal)           \
    X(pw_context_new)                  \
    X(pw_context_destroy)              \
    X(pw_context_connect)              \
    X(pw_core_disconnect)              \
    X(pw_properties_new)               \
    X(pw_stream_new)                   \
    X(pw_stream_destroy)               \
    X(pw_stream_add_listener)          \
    X(pw_stream_connect)               \
    X(pw_stream_dequeue_buffer)        \
    X(pw_stream_queue_buffer)          \
    X(pw_stream_set_active)            \
    X(pw_stream_flush)

// One pointer per PipeWire function called, named as in PipeWire.
struct PipeWireFunctions {
    QUIBBLER_PIPEWIRE_FUNCTIONS(QUIBBLER_LIBRARY_POINTER)

    bool findAll(RuntimeLibrary& library) noexcept { return true QUIBBLER_PIPEWIRE_FUNCTIONS(QUIBBLER_LIBRARY_FIND); }
};

// The stream's events, kept where PipeWire can reach them for the stream's life.
struct PipeWireListener {
    // PipeWire takes plain C callbacks, so the lambdas capture nothing and get the listener back
    // as `self`, the last argument connect() gives to pw_stream_add_listener().
    explicit PipeWireListener(PipeWireOutput& output) : output(output)
    {
        events.version = PW_VERSION_STREAM_EVENTS;
        events.state_changed = [](void* self, pw_stream_state, pw_stream_state state, const char*) {
            static_cast<PipeWireListener*>(self)->output.stateChanged(state);
        };
        events.process = [](void* self) { static_cast<PipeWireListener*>(self)->output.process(); };
    }

    PipeWireOutput& output;
    // PipeWire holds on to the addresses of events and hook, so the listener must neither move nor
    // die while the stream exists.
    pw_stream_events events{};
    spa_hook hook{};
};

namespace {

// About 23 ms a buffer: the graph runs that often while an effect sounds (at 12 ms the graph
// and WirePlumber took 0.5 % of a core in a game beside the program's 0.6 %).
constexpr const char* kLatency = "512/22050";
constexpr int kConnectSeconds = 2;  // a daemon with no sink to link to leaves the stream waiting

} // namespace

std::unique_ptr<AudioOutput> PipeWireOutput::create(Mixer& mixer, const char* library) noexcept
{
    // pw_init() has to come before other PipeWire calls; run as the `ready` step, it is called
    // once for the table, however many outputs are created.
    const PipeWireFunctions* pw = clientLibrary<PipeWireFunctions>(
        library, [](const PipeWireFunctions& found) { found.pw_init(nullptr, nullptr); });
    if (pw == nullptr)
        return nullptr;
    try {
        return std::make_unique<PipeWireOutput>(*pw, mixer);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PipeWireOutput::PipeWireOutput(const PipeWireFunctions& pw, Mixer& mixer)
    : pw_(pw), mixer_(mixer), listener_(std::make_unique<PipeWireListener>(*this))
{}

// Closed here because a virtual call from the base's destructor would no longer reach this class's
// overrides.
PipeWireOutput::~PipeWireOutput() { close(); }

void PipeWireOutput::process() noexcept
{
    pw_buffer* buffer = pw_.pw_stream_dequeue_buffer(stream_);
    if (buffer == nullptr)
        return;
    spa_data& data = buffer->buffer->datas[0];
    if (data.data != nullptr && data.chunk != nullptr) {
        // Both limits are in frames: a buffer of 8192 bytes holds 2048, and a request for 512 cuts
        // that to 512, or 2048 bytes. A request of 0 sets no limit, so the whole buffer is filled.
        std::size_t frames = data.maxsize / Mixer::kFrameBytes;
        if (buffer->requested > 0)
            frames = std::min<std::size_t>(frames, buffer->requested);
        mixer_.mix(static_cast<std::uint8_t*>(data.data), frames * Mixer::kFrameBytes);
        data.chunk->offset = 0;
        data.chunk->stride = static_cast<std::int32_t>(Mixer::kFrameBytes);
        data.chunk->size = static_cast<std::uint32_t>(frames * Mixer::kFrameBytes);
    }
    // Given back even when it could not be filled, or the stream would be one buffer short from
    // then on.
    pw_.pw_stream_queue_buffer(stream_, buffer);
}

void PipeWireOutput::stateChanged(int state) noexcept
{
    switch (state) {
    case PW_STREAM_STATE_ERROR:
    case PW_STREAM_STATE_UNCONNECTED: fail(); break;
    // Paused is enough: the stream has its format and only waits to run. The pause that
    // stopStream() causes comes through here too and changes nothing.
    case PW_STREAM_STATE_PAUSED:
    case PW_STREAM_STATE_STREAMING: ready_ = true; break;
    default: break;
    }
    // Wakes connect(), which checks the flags set above; false means not waiting for the woken
    // thread to respond.
    pw_.pw_thread_loop_signal(loop_, false);
}

// Needs the loop running and locked; the timed wait gives up the lock while it sleeps, which lets
// stateChanged() run. An early return leaves what was made in the members, where disconnect() and
// stopLoop() release whatever is not null.
bool PipeWireOutput::connect() noexcept
{
    context_ = pw_.pw_context_new(pw_.pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (context_ == nullptr)
        return false;
    core_ = pw_.pw_context_connect(context_, nullptr, 0);
    if (core_ == nullptr)
        return false;  // no daemon
    pw_properties* properties =
        pw_.pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE, "Game",
                              PW_KEY_NODE_LATENCY, kLatency, PW_KEY_APP_NAME, "Quibbler Simulator", nullptr);
    // The stream takes over the properties, so they are not freed here.
    stream_ = pw_.pw_stream_new(core_, "Effects", properties);
    if (stream_ == nullptr)
        return false;
    // Added before connecting, so that no state change is missed.
    pw_.pw_stream_add_listener(stream_, &listener_->hook, &listener_->events, listener_.get());
    std::array<std::uint8_t, 1024> podSpace{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, podSpace.data(), static_cast<std::uint32_t>(podSpace.size()));
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_S16;
    info.rate = static_cast<std::uint32_t>(kDeviceFormat.rate);
    info.channels = static_cast<std::uint32_t>(kDeviceFormat.channels);
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    // The only format offered, matching the 16-bit stereo that mix() writes. The pod lies in
    // podSpace on the stack, so it serves for the connect call below and no longer.
    const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    // MAP_BUFFERS gives process() memory it can write to, and RT_PROCESS has it called on the data
    // thread instead of the loop's.
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                    PW_STREAM_FLAG_RT_PROCESS);
    if (pw_.pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0)
        return false;
    // Each wait lasts a second at most, so a stream that never becomes ready holds the caller for
    // about two.
    for (int waited = 0; !ready_ && !failed() && waited < kConnectSeconds; ++waited)
        pw_.pw_thread_loop_timed_wait(loop_, 1);
    return ready_ && !failed();
}

bool PipeWireOutput::startLoop() noexcept
{
    // Cleared so that an earlier connection's readiness cannot end the wait in connect().
    ready_ = false;
    loop_ = pw_.pw_thread_loop_new("quibbler-sound", nullptr);
    if (loop_ != nullptr && pw_.pw_thread_loop_start(loop_) >= 0)
        return true;
    stopLoop();
    return false;
}

void PipeWireOutput::lockLoop() noexcept { pw_.pw_thread_loop_lock(loop_); }

void PipeWireOutput::unlockLoop() noexcept { pw_.pw_thread_loop_unlock(loop_); }

// The stream goes before the core it was made on. Pointers are cleared, so a second call does
// nothing; the context is left to stopLoop().
void PipeWireOutput::disconnect() noexcept
{
    if (stream_ != nullptr)
        pw_.pw_stream_destroy(stream_);  // the data thread is done with it on return
    stream_ = nullptr;
    if (core_ != nullptr)
        pw_.pw_core_disconnect(core_);
    core_ = nullptr;
}

void PipeWireOutput::stopLoop() noexcept
{
    if (loop_ == nullptr)
        return;
    // Waits for the loop's thread to end, so the lock must not be held here. After it nothing runs
    // on the loop, and the context can go, before the loop it was built on.
    pw_.pw_thread_loop_stop(loop_);
    if (context_ != nullptr)
        pw_.pw_context_destroy(context_);
    context_ = nullptr;
    pw_.pw_thread_loop_destroy(loop_);
    loop_ = nullptr;
}

// The stream stays connected while inactive, so startStream() can resume it without a new
// connect().
void PipeWireOutput::stopStream() noexcept { pw_.pw_stream_set_active(stream_, false); }

void PipeWireOutput::startStream() noexcept
{
    // What the stream held is silence: dropped, so that the effect is the next thing heard.
    pw_.pw_stream_flush(stream_, false);
    pw_.pw_stream_set_active(stream_, true);
}

} // namespace quibbler

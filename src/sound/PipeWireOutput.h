#pragma once
// The mixed effects on a PipeWire stream, through PipeWire's own client library (not its
// PulseAudio emulation): the graph asks for each buffer and the mixer fills it on
// PipeWire's data thread. Between effects the stream is made inactive, so that the graph
// does not run for it; the next effect drops what the stream held and goes out at once.

#include "sound/ServerStream.h"

#include <atomic>
#include <memory>

struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_thread_loop;

namespace quibbler {

class Mixer;
struct PipeWireFunctions;
struct PipeWireListener;

class PipeWireOutput final : public ServerStream {
public:
    static constexpr const char* kLibrary = "libpipewire-0.3.so.0";

    // Null when the client library (by default PipeWire's), or one of its functions, is missing.
    static std::unique_ptr<AudioOutput> create(Mixer& mixer, const char* library = kLibrary) noexcept;

    PipeWireOutput(const PipeWireFunctions& pw, Mixer& mixer);
    ~PipeWireOutput() override;
    PipeWireOutput(const PipeWireOutput&) = delete;
    PipeWireOutput& operator=(const PipeWireOutput&) = delete;

    // The stream's buffer and the graph's cycle at the sink (up to 2048 frames at 48 kHz).
    int latencyMs() const noexcept override { return 60; }
    std::string name() const override { return "pipewire"; }

private:
    friend struct PipeWireListener;
    bool startLoop() noexcept override;
    void lockLoop() noexcept override;
    void unlockLoop() noexcept override;
    // Connects to the user's PipeWire daemon and opens a stream of about 23 ms to the
    // default sink; false without a daemon or a sink to play to.
    bool connect() noexcept override;
    void disconnect() noexcept override;
    void stopLoop() noexcept override;
    void stopStream() noexcept override;
    void startStream() noexcept override;

    void process() noexcept;                // on PipeWire's data thread
    void stateChanged(int state) noexcept;  // a pw_stream_state, on the loop's thread

    const PipeWireFunctions& pw_;
    Mixer& mixer_;
    std::unique_ptr<PipeWireListener> listener_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    std::atomic<bool> ready_ = false;
};

} // namespace quibbler

#pragma once
// The mixed effects on a PulseAudio stream (PulseAudio itself, or PipeWire's emulation of
// it), through libpulse's threaded main loop: the server asks for each buffer and the mixer
// fills it on libpulse's thread. Between effects the stream is corked at the server, so that
// neither side wakes; the next effect uncorks it and is written over what the stream held, from
// the frame the server reads next, and goes out at once, whole.

#include "sound/ServerStream.h"

#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quibbler {

class Mixer;
struct PulseFunctions;

class PulseOutput final : public ServerStream {
public:
    static constexpr const char* kLibrary = "libpulse.so.0";

    // Null when the client library (by default libpulse's), or one of its functions, is missing.
    static std::unique_ptr<AudioOutput> create(Mixer& mixer, const char* library = kLibrary) noexcept;

    PulseOutput(const PulseFunctions& pulse, Mixer& mixer) noexcept : pa_(pulse), mixer_(mixer) {}
    ~PulseOutput() override { close(); }
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    int latencyMs() const noexcept override;
    std::string name() const override { return "pulseaudio"; }

private:
    bool startLoop() noexcept override;
    void lockLoop() noexcept override;
    void unlockLoop() noexcept override;
    // Connects to the user's server (never starting one) and opens the stream.
    bool connect() noexcept override;
    void disconnect() noexcept override;
    void stopLoop() noexcept override;
    void stopStream() noexcept override;
    void startStream() noexcept override;

    static void stateChanged(void* self) noexcept;
    static void writable(pa_stream* stream, std::size_t bytes, void* self) noexcept;
    void writeMixed(pa_stream* stream, std::size_t bytes, int seek) noexcept;  // with the loop locked

    const PulseFunctions& pa_;
    Mixer& mixer_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
};

} // namespace quibbler

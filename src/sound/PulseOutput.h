#pragma once
// The mixed effects on a PulseAudio stream (PulseAudio itself, or PipeWire's emulation of
// it), through libpulse's threaded main loop: the server asks for each buffer and the mixer
// fills it on libpulse's thread. Between effects the stream is corked at the server, so that
// neither side wakes; the next effect drops what the stream held, is written in its place and
// goes out at once.

#include "sound/AudioOutput.h"

#include <atomic>
#include <memory>
#include <mutex>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quibbler {

class Mixer;
struct PulseFunctions;

class PulseOutput final : public AudioOutput {
public:
    static constexpr const char* kLibrary = "libpulse.so.0";

    // Null when the client library (by default libpulse's), or one of its functions, is missing.
    static std::unique_ptr<AudioOutput> create(Mixer& mixer, const char* library = kLibrary) noexcept;

    PulseOutput(const PulseFunctions& pulse, Mixer& mixer) noexcept : pa_(pulse), mixer_(mixer) {}
    ~PulseOutput() override { close(); }
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects to the user's server (never starting one) and opens a stream of 80 ms (the
    // sink's latency a quarter of it).
    bool open() noexcept override;
    void close() noexcept override;
    bool canPause() const noexcept override { return true; }
    bool pause() noexcept override;
    void resume() noexcept override;
    int latencyMs() const noexcept override;
    bool keepsOpenAtRest() const noexcept override { return true; }
    bool healthy() const noexcept override { return !failed_; }
    std::string name() const override { return "pulseaudio"; }

private:
    static void stateChanged(void* self) noexcept;
    static void writable(pa_stream* stream, std::size_t bytes, void* self) noexcept;
    bool connect() noexcept;                                                   // with the main loop locked
    void writeMixed(pa_stream* stream, std::size_t bytes, int seek) noexcept;  // the same

    const PulseFunctions& pa_;
    Mixer& mixer_;
    std::mutex mutex_;  // guards the three pointers for pause() and resume()
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool corked_ = false;  // under the main loop's lock
    std::atomic<bool> failed_ = false;
};

} // namespace quibbler

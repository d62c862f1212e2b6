#pragma once
// Where the mixed effects go: a stream to a sound server, or SDL's audio device. An output
// is opened and closed on the sound system's own thread (opening a device can take tens of
// milliseconds, closing one waits for its last buffers); pausing and resuming are quick and
// may be called from any thread.

#include <string>

namespace quibbler {

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts playing what the mixer sums; false when the server or device cannot be reached.
    // An effect already waiting on the mixer is heard from its first frame.
    virtual bool open() noexcept = 0;
    // Stops playing and lets go of the server or device. Harmless when not open.
    virtual void close() noexcept = 0;

    // Whether pause() lets the whole output sleep between effects (a stream corked at its
    // server, a silent device's thread held still) and resume() takes the next effect up
    // whole. Where it cannot, the output goes on running until it is closed.
    virtual bool canPause() const noexcept = 0;
    // Called in silence: nothing wakes for this output until resume(). False when it cannot.
    virtual bool pause() noexcept = 0;
    // Called once an effect waits on the mixer: it goes out in the first buffer played.
    virtual void resume() noexcept = 0;
    // How long a mixed buffer takes to be heard, at most: what the server or device holds. An
    // output is paused only once the last effect has had that long to play out, since a pause
    // drops what it holds.
    virtual int latencyMs() const noexcept { return 0; }
    // Whether rest() keeps the output open, paused: a corked stream costs neither side anything,
    // and the next effect needs no new connection.
    virtual bool keepsOpenAtRest() const noexcept { return false; }
    // False once the server has gone away: the output must be opened again.
    virtual bool healthy() const noexcept { return true; }

    // The back-end's name, for the tests and the benchmarks: "pipewire", "pulseaudio", or
    // SDL's name of its driver ("alsa", "dummy", ...).
    virtual std::string name() const = 0;
};

} // namespace quibbler

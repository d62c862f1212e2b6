#pragma once
// A stream to a sound server through the server's own client library, driven by a loop on a
// thread of the library's: the server asks for each buffer and the mixer fills it there.
// What every such stream does alike lives here: opening and closing around the loop, and the
// pause between effects (the server stops asking, so neither side wakes) and the resume that
// takes the next effect up whole. Each server's output says only how to speak to it.

#include "sound/AudioOutput.h"

#include <atomic>
#include <mutex>

namespace quibbler {

class ServerStream : public AudioOutput {
public:
    bool open() noexcept final;
    void close() noexcept final;
    bool canPause() const noexcept final { return true; }
    bool pause() noexcept final;
    void resume() noexcept final;
    bool keepsOpenAtRest() const noexcept final { return true; }
    bool healthy() const noexcept final { return !failed_; }

protected:
    ServerStream() = default;
    // Each output's destructor calls close(): its hooks are gone once it is destroyed.
    ~ServerStream() override = default;

    // Makes and starts the client library's loop; false (and nothing left) when it cannot.
    virtual bool startLoop() noexcept = 0;
    virtual void lockLoop() noexcept = 0;
    virtual void unlockLoop() noexcept = 0;
    // With the loop locked: connects to the server and opens the stream, playing; false when
    // the server cannot be reached or has no sink to play to.
    virtual bool connect() noexcept = 0;
    // With the loop locked: closes the stream and the connection, whatever connect() made.
    virtual void disconnect() noexcept = 0;
    // Stops the loop's thread and frees the loop.
    virtual void stopLoop() noexcept = 0;
    // With the loop locked: the server stops asking for buffers, or asks again with the
    // effect waiting on the mixer as the first thing it plays.
    virtual void stopStream() noexcept = 0;
    virtual void startStream() noexcept = 0;

    // Whether the stream plays (not paused); read with the loop locked.
    bool playing() const noexcept { return playing_; }
    // The server went away or the stream failed: open() must start again.
    void fail() noexcept { failed_ = true; }
    bool failed() const noexcept { return failed_; }

private:
    std::mutex mutex_;         // open and close against pause() and resume() from other threads
    bool running_ = false;     // the loop runs (the sound thread alone changes it)
    bool streamOpen_ = false;  // under mutex_: pause() and resume() have a stream to speak to
    bool playing_ = false;     // under the loop's lock
    std::atomic<bool> failed_ = false;
};

} // namespace quibbler

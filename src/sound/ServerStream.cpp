/*
 * Runs the hooks in order: startLoop(), connect() under the loop's lock, later disconnect() and
 * stopLoop(). pause() and resume() only try mutex_, so they give up at once while open() or
 * close() holds it. playing_ keeps a repeated call from reaching the server twice.
 */
#include "sound/ServerStream.h"

namespace quibbler {

bool ServerStream::open() noexcept
{
    if (running_ && !failed_)
        return true;
    close();
    // Cleared after close(), so that a failure reported during the teardown is forgotten.
    failed_ = false;
    if (!startLoop())
        return false;
    running_ = true;
    lockLoop();
    bool connected = false;
    {
        // Taking mutex_ inside the loop's lock reverses the order in pause(), without deadlock:
        // streamOpen_ is still false, so pause() drops mutex_ before wanting the loop.
        const std::lock_guard lock{mutex_};
        playing_ = true;  // the server may ask for the first buffer before connect() returns
        connected = connect() && !failed_;
        streamOpen_ = connected;
    }
    unlockLoop();
    if (!connected) {
        failed_ = true;
        close();
    }
    return connected;
}

void ServerStream::close() noexcept
{
    {
        const std::lock_guard lock{mutex_};
        if (!running_)
            return;
        running_ = false;
        streamOpen_ = false;
        lockLoop();
        disconnect();
        unlockLoop();
    }
    stopLoop();
}

bool ServerStream::pause() noexcept
{
    // While the stream is being opened it starts playing anyway: nothing waits for that.
    const std::unique_lock lock{mutex_, std::try_to_lock};
    if (!lock.owns_lock() || !streamOpen_)
        return false;
    lockLoop();
    if (playing_) {
        playing_ = false;
        stopStream();
    }
    unlockLoop();
    return true;
}

void ServerStream::resume() noexcept
{
    const std::unique_lock lock{mutex_, std::try_to_lock};
    if (!lock.owns_lock() || !streamOpen_)
        return;
    lockLoop();
    if (!playing_) {
        playing_ = true;
        startStream();
    }
    unlockLoop();
}

} // namespace quibbler

/*
 * Filters key events into edges, with at most one release waiting in pending_. While it waits, its
 * key still counts as down in down_.
 */
#include "keys/HeldKeys.h"

namespace quibbler {

void HeldKeys::letGo(Edges& edges)
{
    if (!pending_)
        return;
    down_.reset(pending_->key);
    edges.push_back({pending_->key, false});
    pending_.reset();
}

HeldKeys::Edges HeldKeys::press(std::uint16_t key, std::uint64_t time, bool autoRepeat)
{
    Edges edges;
    if (key == 0)
        return edges;
    // A release and a press both at time 500 give no edges; a press at 501 instead gives the
    // release, then the press.
    if (pending_ && pending_->key == key && time != 0 && pending_->time == time) {
        pending_.reset();  // the release and this press are one repeat: the key stays down
        return edges;
    }
    // Clears the key's down bit before the test below, which would otherwise swallow a real second
    // press.
    letGo(edges);
    if (autoRepeat || down_.test(key))
        return edges;
    down_.set(key);
    edges.push_back({key, true});
    return edges;
}

HeldKeys::Edges HeldKeys::release(std::uint16_t key, std::uint64_t time, bool autoRepeat)
{
    Edges edges;
    if (key == 0 || autoRepeat)
        return edges;
    letGo(edges);
    if (time == 0) {
        down_.reset(key);
        edges.push_back({key, false});
    } else {
        pending_ = Release{key, time};
    }
    return edges;
}

HeldKeys::Edges HeldKeys::settle()
{
    Edges edges;
    letGo(edges);
    return edges;
}

} // namespace quibbler

#pragma once
// Which keys are down, so that holding a key acts once: one press when it goes down,
// one release when it comes up, whatever the keyboard's auto-repeat sends between.
//
// X11 repeats a held key as a release and a press with the same server time. The
// toolkit marks such a pair as a repeat only when it already holds the press while
// handling the release; on a busy machine the press can come in a later batch, and
// the pair then looks like a real release and a new press. So a release is held
// back until the next key event or until the window settles it (SteadyKeys: once the
// event loop is idle after a short grace): a press of the same key at the same server
// time after it is a repeat, and both are dropped; anything else lets the release
// through first. A key that is already down is not pressed again.
//
// Keys are the windows' virtual-key codes; 0 (a key no window uses) is left alone.
// An event without a server time (time 0, made by the program itself) is taken as
// it comes: a release of it is not held back.

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace quibbler {

struct KeyEdge {
    std::uint16_t key = 0;
    bool down = false;
    friend bool operator==(const KeyEdge&, const KeyEdge&) = default;
};

class HeldKeys {
public:
    using Edges = std::vector<KeyEdge>;

    // A key event as it arrived, with the server time and the toolkit's repeat flag;
    // returns what the window should act on now, in order.
    Edges press(std::uint16_t key, std::uint64_t time, bool autoRepeat);
    Edges release(std::uint16_t key, std::uint64_t time, bool autoRepeat);
    // The event loop is idle, or the window lost the keyboard: a release held back
    // was a real one.
    Edges settle();

    bool holding() const { return pending_.has_value(); }
    bool isDown(std::uint16_t key) const { return down_.test(key); }

private:
    struct Release {
        std::uint16_t key;
        std::uint64_t time;
    };
    void letGo(Edges& edges);

    std::bitset<65536> down_;
    std::optional<Release> pending_;
};

} // namespace quibbler

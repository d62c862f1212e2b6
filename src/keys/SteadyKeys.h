#pragma once
// A window's keys as presses and releases that happen once per hold (see HeldKeys):
// watches the window's key events, holds a release back until the next key event or
// until the event loop is idle after a short grace, and hands each press and release
// on as a virtual-key code. The window's own key handlers still see every event;
// nothing is consumed.
//
// The grace: on a busy machine the X server sent the press of a repeat pair up to
// 6 ms after its release (measured at a load of 11-17 on 15 cores), after the event
// loop had gone idle in between; so an idle loop alone does not yet show that no
// press follows. It is kept short, at a few times that, because the device acts on
// some releases (Game A and Game B start a game when let go): their sound and face
// come that much later.
//
// A disabled window hands nothing on, as it receives no keys. Losing the keyboard
// (the window deactivated, hidden or losing focus) lets a release held back through.

#include "keys/HeldKeys.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QWidget;

namespace quibbler {

class SteadyKeys final : public QObject {
    Q_OBJECT

public:
    // How long a release waits at least for the press that would make it a repeat.
    static constexpr int kRepeatGraceMs = 15;

    using Sink = std::function<void(std::uint16_t key, bool down)>;

    // Watches `window`, which must outlive this object (a member of it, say).
    SteadyKeys(QWidget& window, Sink sink);

    // A release still held back: it reaches the sink when the event loop is next idle
    // once the grace has passed.
    bool holding() const { return held_.holding(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(const HeldKeys::Edges& edges);

    QWidget& window_;
    Sink sink_;
    HeldKeys held_;
    QTimer grace_;  // running from a release held back until the grace is over
};

} // namespace quibbler

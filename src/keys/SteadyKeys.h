#pragma once
// A window's keys as presses and releases that happen once per hold (see HeldKeys):
// watches the window's key events, holds a release back until the next key event or
// until the event loop is idle, and hands each press and release on as a virtual-key
// code. The window's own key handlers still see every event; nothing is consumed.
//
// A disabled window hands nothing on, as it receives no keys. Losing the keyboard
// (the window deactivated, hidden or losing focus) lets a release held back through.

#include "keys/HeldKeys.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace quibbler {

class SteadyKeys final : public QObject {
    Q_OBJECT

public:
    using Sink = std::function<void(std::uint16_t key, bool down)>;

    // Watches `window`, which must outlive this object (a member of it, say).
    SteadyKeys(QWidget& window, Sink sink);

    // A release still held back: it reaches the sink when the event loop is next idle.
    bool holding() const { return held_.holding(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(const HeldKeys::Edges& edges);

    QWidget& window_;
    Sink sink_;
    HeldKeys held_;
};

} // namespace quibbler

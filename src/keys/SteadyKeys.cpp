#include "keys/SteadyKeys.h"

#include "keys/KeyboardInput.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QWidget>

namespace quibbler {

SteadyKeys::SteadyKeys(QWidget& window, Sink sink) : QObject(&window), window_(window), sink_(std::move(sink))
{
    window_.installEventFilter(this);
    grace_.setSingleShot(true);
    grace_.setInterval(kRepeatGraceMs);  // its end wakes the event loop, which then goes idle
    // Just before the event loop waits for more, once the grace is over: whatever had
    // come in has been handled, and no press paired with the release held back.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (held_.holding() && !grace_.isActive())
                deliver(held_.settle());
        });
}

bool SteadyKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!window_.isEnabled())
            break;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const std::uint16_t code = virtualKeyOf(key);
        deliver(event->type() == QEvent::KeyPress ? held_.press(code, key.timestamp(), key.isAutoRepeat())
                                                  : held_.release(code, key.timestamp(), key.isAutoRepeat()));
        if (held_.holding() && event->type() == QEvent::KeyRelease)
            grace_.start();
        break;
    }
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (held_.holding())
            deliver(held_.settle());
        break;
    default: break;
    }
    return false;
}

void SteadyKeys::deliver(const HeldKeys::Edges& edges)
{
    for (const KeyEdge& edge : edges)
        sink_(edge.key, edge.down);
}

} // namespace quibbler

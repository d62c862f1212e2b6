#include "platform/AfterFirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <utility>

namespace quibbler {

AfterFirstFrame::AfterFirstFrame() { QCoreApplication::instance()->installEventFilter(this); }

AfterFirstFrame::~AfterFirstFrame() { run(); }

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A window is drawn while its expose event is handled; the call queued now runs
    // once that handling is over.
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &AfterFirstFrame::run, Qt::QueuedConnection);
    }
    return false;
}

void AfterFirstFrame::run()
{
    for (std::function<void()>& work : std::exchange(work_, {}))
        work();
}

} // namespace quibbler

/*
 * Undoes a minimised, maximised or fullscreen state of a dialog, and of its owner if given, once
 * control is back in the event loop.
 */
#include "windows/DialogStates.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quibbler {

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

void restore(QWidget& window)
{
    if (window.windowState() & kNotNormal)
        window.setWindowState(window.windowState() & ~kNotNormal);
}

} // namespace

void keepDialogNormal(QWidget& dialog, const QEvent& event, QWidget* owner)
{
    // Restoring causes another state change event, which finds the dialog normal and stops here,
    // so this does not loop.
    if (event.type() != QEvent::WindowStateChange || !(dialog.windowState() & kNotNormal))
        return;
    // After the state change has been handled; a hidden dialog stays hidden.
    QTimer::singleShot(0, &dialog, [dialog = QPointer<QWidget>(&dialog), owner = QPointer<QWidget>(owner)] {
        // The owner comes first so that the dialog is raised after it.
        if (owner && owner->isVisible())
            restore(*owner);
        if (!dialog || !dialog->isVisible())
            return;
        restore(*dialog);
        dialog->raise();
        dialog->activateWindow();
    });
}

} // namespace quibbler

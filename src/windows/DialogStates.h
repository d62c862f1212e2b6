#pragma once
// Dialogs of a fixed size that offer no minimise or maximise box. Some window
// managers offer both anyway (openbox shows every button on every window); a
// dialog that took such a request would vanish behind a task bar the program
// may not have, or leave its owner disabled. The request is undone instead.

class QEvent;
class QWidget;

namespace quibbler {

// Call from the dialog's changeEvent. When `event` is the change to a minimised,
// maximised or fullscreen state, the dialog is put back to its normal state and
// brought to the front, together with `owner` (which the window manager may have
// minimised with it); `owner` may be null.
void keepDialogNormal(QWidget& dialog, const QEvent& event, QWidget* owner = nullptr);

} // namespace quibbler

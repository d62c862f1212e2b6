#include "windows/ClickableLabel.h"

#include <QMouseEvent>

#include <utility>

namespace quibbler {

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

// The second press of a double click counts as a press of its own.
void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && std::exchange(pressed_, false)
        && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace quibbler

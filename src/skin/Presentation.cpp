/*
 * Computes window positions from sizes and points. dragMove also updates the caller's dragOrigin,
 * so one drag must pass the same point to each move.
 */
#include "skin/Presentation.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace quibbler {

QPoint centredOn(QSize screen, QSize window)
{
    return {std::max(0, (screen.width() - window.width()) / 2), std::max(0, (screen.height() - window.height()) / 2)};
}

QPoint centredOnPrimaryScreen(QSize window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect area = screen->geometry();
    return area.topLeft() + centredOn(area.size(), window);
}

QPoint mainWindowPosition(bool isFullscreen, QSize screen, QSize window)
{
    if (isFullscreen)
        return centredOn(screen, window);
    return {(screen.width() - window.width()) / 2, 0};
}

QPoint dragMove(QPoint window, int clientHeight, QPoint pointer, QPoint& dragOrigin)
{
    // With the window at 0 and the origin at 10, pointer 4 gives -6 and moves it up; pointer 15
    // gives 5, so only the origin changes, to 15.
    const int t = window.y() + pointer.y() - dragOrigin.y();
    if (t < 0)
        window.setY(t);
    else
        dragOrigin.setY(pointer.y());
    // A client height of 656 stops at -655.
    if (window.y() < 1 - clientHeight)
        window.setY(1 - clientHeight);
    window.setX(window.x() + pointer.x() - dragOrigin.x());
    return window;
}

} // namespace quibbler

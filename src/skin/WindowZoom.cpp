/*
 * Works out the window size and the face and menu mappings for a zoom step, and refuses steps too
 * large for the screen. zoomWindow judges a single step; fittingZoom tries steps from large to
 * small and depends on 100 % never being refused. deviceArea works in face coordinates, before any
 * zoom is applied.
 */
#include "skin/WindowZoom.h"

#include "skin/SkinValues.h"

#include <algorithm>

namespace quibbler {

namespace {
// The open game menu, from the window's top-left corner.
constexpr QSize kOpenGameMenu(256, 448);
} // namespace

std::optional<WindowZoom> zoomWindow(int percent, const WindowLook& look, bool isFullscreen, QSize screen)
{
    if (!isZoomStep(percent))
        return std::nullopt;
    const QSize client(look.clientWidth, look.clientHeight);
    const QRect onScreen(QPoint(0, 0), screen);
    WindowZoom zoom;
    zoom.percent = percent;
    zoom.layout.menu = FaceZoom(percent, {}, {});
    if (!isFullscreen) {
        zoom.layout.skin = FaceZoom(percent, {}, {});
        zoom.windowSize = zoom.layout.skin.size(client);
        const bool fits = zoom.windowSize.width() <= screen.width() && zoom.windowSize.height() <= screen.height();
        return fits || percent == 100 ? std::optional<WindowZoom>(zoom) : std::nullopt;
    }
    const QSize device = FaceZoom(percent, {}, {}).size(look.gameSize);
    // The centre is found afresh from the zoomed width: a 317 wide device at 200 % is 634 wide, so
    // in a 1920 client it starts at 643. The face point at gameOffset is then mapped to this
    // corner.
    const int left = look.centredX ? (client.width() - device.width()) / 2 : look.gameOffset.x();
    zoom.layout.skin = FaceZoom(percent, look.gameOffset, QPoint(left, look.gameOffset.y()));
    zoom.windowSize = client;
    const bool fits = onScreen.contains(QRect(QPoint(left, look.gameOffset.y()), device)) &&
                      onScreen.contains(QRect(QPoint(0, 0), zoom.layout.menu.size(kOpenGameMenu)));
    return fits || percent == 100 ? std::optional<WindowZoom>(zoom) : std::nullopt;
}

WindowZoom fittingZoom(int percent, const WindowLook& look, bool isFullscreen, QSize screen)
{
    // Runs from the largest step down, so the first fit is the largest. A percent of 180 tries
    // 150, 125, then 100.
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it <= percent)
            if (const auto zoom = zoomWindow(*it, look, isFullscreen, screen))
                return *zoom;
    // Reached when percent lies below every step. The dereference holds because zoomWindow returns
    // a value for 100 in both presentations.
    return *zoomWindow(100, look, isFullscreen, screen);
}

QSize clientPixels(QSize size)
{
    return {std::clamp(size.width(), 1, kMaxClientSide), std::clamp(size.height(), 1, kMaxClientSide)};
}

QRect deviceArea(const Panel& panel, const QRect& window)
{
    QRect area;
    for (int i = 0; i < kSkinPictureCount; ++i) {
        const Box& b = panel[idAt(i)].box;
        // A box with height but no width would still stretch the union, so empty ones are left
        // out.
        if (!b.empty())
            area |= QRect(b.left, b.top, b.width, b.height);
    }
    return area & window;
}

} // namespace quibbler

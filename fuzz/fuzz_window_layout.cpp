// The main window's layout from skin values: the input is six bytes of the screen and
// the zoom, then the text of "Config.ini". The skin is loaded from the text (its
// pictures are looked for in an empty folder, so every one is missing), and the
// window is laid out as the main window lays itself out: the zoom that fits for every
// step asked, the window's size, the device area and the frame drawn of it, the
// place on the screen, a drag, the window boxes of every picture, and the hit-test.
//
// Header: screen width and height (two bytes each, little-endian, 0 read as 1), the
// zoom asked (a byte, an index into the steps), and a byte whose lowest bit is the
// fullscreen presentation; the remaining bits move the drag's pointer.
//
// Checked besides "no overflow" (the sanitizers): the window's sides stay within
// 1..kMaxClientSide, a zoom above 100 % is given only where it fits, the window is
// placed as the presentation says and a drag leaves a row of it on the screen, and
// the corner of every picture's window box shows the picture's own corner pixel.

#include "FuzzTarget.h"

#include "panel/Components.h"
#include "panel/Panel.h"
#include "skin/FacePainter.h"
#include "skin/IniFile.h"
#include "skin/Presentation.h"
#include "skin/SkinLoader.h"
#include "skin/SkinValues.h"
#include "skin/WindowZoom.h"
#include "skin/Zoom.h"

#include <QDir>

#include <algorithm>
#include <cstddef>

namespace quibbler::fuzz {
namespace {

constexpr std::size_t kHeaderBytes = 6;

struct Setting {
    QSize screen;
    int zoomAsked = 100;
    bool fullscreen = false;
    QPoint pointer;
};

Setting settingOf(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t header[kHeaderBytes] = {};
    for (std::size_t i = 0; i < kHeaderBytes && i < size; ++i)
        header[i] = data[i];
    const auto side = [&](std::size_t at) { return std::max(1, header[at] | header[at + 1] << 8); };
    Setting s;
    s.screen = QSize(side(0), side(2));
    s.zoomAsked = kZoomSteps[header[4] % kZoomSteps.size()];
    s.fullscreen = (header[5] & 1) != 0;
    // A drag pointer anywhere from far above-left to far below-right of the handle.
    s.pointer = QPoint(((header[5] >> 1) & 7) * 3000 - 9000, ((header[5] >> 4) & 15) * 1500 - 9000);
    return s;
}

void checkPlacement(const Setting& s, QSize window)
{
    const int clientHeight = window.height();
    const QPoint place = mainWindowPosition(s.fullscreen, s.screen, window);
    if (s.fullscreen) {
        check(place.x() >= 0 && place.y() >= 0, "a fullscreen window above or left of the screen");
        return;
    }
    check(place.y() == 0 && place.x() == (s.screen.width() - window.width()) / 2, "the windowed placement");
    // A drag upward and sideways, then back: the window keeps one row on the screen.
    QPoint origin(window.width() / 2, window.height() / 2);
    QPoint at = place;
    for (const QPoint pointer : {s.pointer, QPoint(origin.x(), origin.y() - 100000), -s.pointer, origin}) {
        at = dragMove(at, clientHeight, pointer, origin);
        check(at.y() <= 0 && at.y() >= 1 - clientHeight, "a drag that leaves no row on the screen");
    }
}

void checkLayout(const Panel& panel, const Setting& s, const WindowZoom& zoom)
{
    const QSize window = clientPixels(zoom.windowSize);
    check(window.width() >= 1 && window.width() <= kMaxClientSide && window.height() >= 1 &&
              window.height() <= kMaxClientSide,
          "a window side out of range");
    if (zoom.percent != 100 && !s.fullscreen)
        check(zoom.windowSize.width() <= s.screen.width() && zoom.windowSize.height() <= s.screen.height(),
              "a zoomed window larger than the screen");
    // The frame the window draws of the device area (fullscreen; windowed it is the face).
    const QRect rect(QPoint(0, 0), window);
    const QRect frame = zoom.layout.skin.toWindow(deviceArea(panel, rect)) & rect;
    check(frame.isEmpty() || frame.width() * qint64{frame.height()} <= window.width() * qint64{window.height()},
          "a frame larger than the window");
    checkPlacement(s, window);

    for (int i = 0; i < kComponentCount; ++i) {
        const Id id = idAt(i);
        const Box& box = panel[id].box;
        const QRect shown = zoom.layout.windowBox(id, box);
        if (box.empty() || shown.isEmpty())
            continue;
        // The window pixel where a box begins shows the box's first face pixel.
        const FaceZoom& z = zoom.layout.of(id);
        check(z.toFace(shown.topLeft()) == QPoint(box.left, box.top), "a box corner that shows another pixel");
    }
    // The hit-test at the window's corners, its centre and the screen's far corner.
    for (const QPoint at : {QPoint(0, 0), QPoint(window.width() - 1, window.height() - 1),
                            QPoint(window.width() / 2, window.height() / 2), QPoint(s.screen.width(), s.screen.height())}) {
        const Id hit = hitTest(panel, zoom.layout, at);
        check(hit == Id::None || (panel.visible(hit) && zoom.layout.windowBox(hit, panel[hit].box).contains(at)),
              "a hit outside the component's box");
    }
}

} // namespace
} // namespace quibbler::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every picture the text names is missing: the layout needs the boxes, not the pictures.
    static const quibbler::fuzz::ScratchFolder empty;
    if (!QDir::setCurrent(empty.path()))
        quibbler::fuzz::fail("cannot enter the empty folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quibbler;
    using namespace quibbler::fuzz;
    const Setting s = settingOf(data, size);
    const std::size_t skip = std::min(size, kHeaderBytes);
    const IniFile ini(bytesOf(data + skip, size - skip));
    Panel panel;
    WindowLook look;
    LoadGameSkin(panel, look, s.fullscreen, ini, s.screen);

    checkLayout(panel, s, fittingZoom(s.zoomAsked, look, s.fullscreen, s.screen));
    for (const int percent : kZoomSteps)
        if (const auto zoom = zoomWindow(percent, look, s.fullscreen, s.screen))
            checkLayout(panel, s, *zoom);
    return 0;
}

#pragma once
// The face view: the device's face as the main window shows it. It loads the skin
// into the panel, keeps the frame (the face as last painted) and brings the changed
// regions of the panel into it, gives the window its size, its zoom and, for a
// colour-keyed skin, its window shape, and paints the window from the frame.
//
// The window is the view's host: the view sets its size and mask and paints into it
// from the window's paint event; the window keeps its events and commands.

#include "shell/WindowShape.h"
#include "skin/LatePictures.h"
#include "skin/SkinLoader.h"
#include "skin/WindowZoom.h"

#include <QImage>
#include <QRegion>

#include <optional>

class QPaintEvent;
class QWidget;

namespace quibbler {

class FullscreenGameMenu;

// The primary screen's size, which the presentations and the zoom fit.
QSize screenSize();

class FaceView {
public:
    // Watches every change of the panel; `menu` is zoomed as the face is.
    FaceView(QWidget& window, Panel& panel, FullscreenGameMenu& menu);
    FaceView(const FaceView&) = delete;
    FaceView& operator=(const FaceView&) = delete;
    ~FaceView();

    // The presentation the next load and layout are for.
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }

    // Loads the skin for the presentation and lays the window out; the skin's problems
    // are shown to the user. False when "Config.ini" is missing (told as well).
    bool loadSkin(const QString& configPath);
    // The pictures of the last load still decoding, taken in; the window shows them.
    void takeLatePictures();

    // The zoom in force (a step that fits the screen), and the step asked for.
    const WindowZoom& zoom() const { return zoom_; }
    int zoomAsked() const { return zoomAsked_; }
    void askZoom(int percent) { zoomAsked_ = percent; }
    // The window zoomed to `percent` for this skin and presentation; none if it does not fit.
    std::optional<WindowZoom> zoomFor(int percent) const;
    // Takes the largest step up to the one asked for that fits, and lays the window out.
    void applyLook();

    // The topmost visible component at a window point, and where a component lies in
    // the window; both as the zoom in force shows them.
    Id hitAt(QPoint windowPos) const;
    QRect windowBox(Id id) const;

    void paint(const QPaintEvent& event);

private:
    void renderWholeFrame();
    QRect deviceArea() const;
    void watchPanel();  // every change of the panel reaches panelChanged
    void panelChanged(const Box& box);
    void flushChanges();
    bool paintFrameArea(const QRect& area);
    void updateMask();
    bool zoomsWindow() const;
    FaceLayout frameLayout() const;
    QRegion frameRegion(const QRegion& face) const;
    QRegion showZoomed(const QRegion& frame);

    QWidget& window_;
    Panel& panel_;
    FullscreenGameMenu& menu_;
    bool fullscreen_ = false;
    WindowLook look_;
    LatePictures late_;  // pictures of the last load still decoding until the window shows

    // The zoom: the step asked for, and what is in force for this presentation.
    int zoomAsked_ = 100;
    WindowZoom zoom_;

    // The face as last painted, over frameArea_: windowed, the whole face in its own
    // coordinates, whose shape the window takes; in fullscreen only the device, in
    // window coordinates, the rest (colour, backdrop, logo, game menu) being drawn
    // straight into the window. Zoomed windowed, the window shows `zoomed_`, made
    // from it.
    QImage frame_;
    QRect frameArea_;
    QImage zoomed_;
    WindowShape shape_;  // windowed with a colour key: the outline the frame gives the window
    QRegion pending_;
    bool flushQueued_ = false;
};

} // namespace quibbler

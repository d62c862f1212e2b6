#include "shell/FaceView.h"

#include "skin/FacePainter.h"
#include "skin/SkinValues.h"
#include "windows/BuiltInArt.h"
#include "windows/FullscreenGameMenu.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace quibbler {

namespace {

void showSkinProblems(const QStringList& problems)
{
    // One message for the whole load: the face is loaded as far as it could be.
    constexpr qsizetype kShown = 12;
    QStringList lines = problems.mid(0, kShown);
    if (problems.size() > kShown)
        lines << QStringLiteral("... and %1 more.").arg(problems.size() - kShown);
    QMessageBox::warning(nullptr, QStringLiteral("Skin problems"),
                         QStringLiteral("\"Config.ini\" or its pictures have problems; the rest of the "
                                        "face is loaded.\n\n") + lines.join(QLatin1Char('\n')));
}

} // namespace

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

FaceView::FaceView(QWidget& window, Panel& panel, FullscreenGameMenu& menu)
    : window_(window), panel_(panel), menu_(menu)
{
    watchPanel();
}

FaceView::~FaceView() { panel_.setChangeListener({}); }

bool FaceView::loadSkin(const QString& configPath)
{
    takeLatePictures();  // the previous load is complete before the next begins
    // In fullscreen nothing of the face is needed before the window shows (windowed,
    // the pictures give the window its shape): the pictures are decoded while the other
    // windows are made and taken before this one shows. The game menu's picture is part
    // of the window, not of the skin, and only the fullscreen presentation shows it.
    const bool fullscreen = fullscreen_;
    if (fullscreen && panel_[Id::btn_game_menu_background].picture.isNull())
        late_.add({Id::btn_game_menu_background},
                  [] { return std::vector{PictureLoad{PictureStatus::Loaded, art::gameMenuPicture(), {}}}; });
    const SkinLoadOutcome outcome =
        LoadGameSkin(panel_, look_, fullscreen, {configPath, screenSize()}, fullscreen ? &late_ : nullptr);
    applyLook();
    if (outcome.configMissing) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), kConfigMissingMessage);
        return false;
    }
    if (!outcome.problems.isEmpty())
        showSkinProblems(outcome.problems);
    if (window_.isVisible())
        takeLatePictures();
    return true;
}

// A picture that turned out broken only when decoded is reported once the window is
// up, in the message a load gives.
void FaceView::takeLatePictures()
{
    if (!late_.pending())
        return;
    // The frame is made again once, with every picture in it.
    panel_.setChangeListener({});
    const QStringList problems = late_.takeInto(panel_);
    watchPanel();
    renderWholeFrame();
    if (!problems.isEmpty())
        QTimer::singleShot(0, &window_, [problems] { showSkinProblems(problems); });
}

void FaceView::applyLook()
{
    zoom_ = fittingZoom(zoomAsked_, look_, fullscreen_, screenSize());
    menu_.setZoom(zoom_.layout.menu);
    window_.setFixedSize(clientPixels(zoom_.windowSize));
    if (!look_.colourKey)
        window_.clearMask();
    renderWholeFrame();
}

void FaceView::renderWholeFrame()
{
    // Windowed, the frame is the whole face in its own coordinates (zoomed, it is
    // shown zoomed); in fullscreen it is the device only, where the zoom puts it.
    const QSize face = zoomsWindow() ? clientPixels(QSize(look_.clientWidth, look_.clientHeight)) : window_.size();
    frameArea_ = fullscreen_ ? zoom_.layout.skin.toWindow(deviceArea()) & window_.rect() : QRect(QPoint(0, 0), face);
    frame_ = QImage(frameArea_.size(), QImage::Format_ARGB32_Premultiplied);
    if (!frame_.isNull()) {
        QPainter painter(&frame_);
        painter.translate(-frameArea_.topLeft());
        paintFace(painter, panel_, frameArea_, look_.colour, look_.unlitSegments, frameLayout());
    }
    shape_.measure(frame_, look_.colourKey ? std::optional(look_.keyColour.rgb()) : std::nullopt);
    zoomed_ = zoomsWindow() ? QImage(window_.size(), QImage::Format_ARGB32_Premultiplied) : QImage();
    showZoomed(QRegion(frame_.rect()));
    pending_ = QRegion();
    updateMask();
    window_.update();
}

// Where the device's own pictures lie: the only part of the fullscreen window that
// changes while the device runs.
QRect FaceView::deviceArea() const { return quibbler::deviceArea(panel_, window_.rect()); }

void FaceView::watchPanel()
{
    panel_.setChangeListener([this](const Box& box) { panelChanged(box); });
}

void FaceView::panelChanged(const Box& box)
{
    pending_ += QRect(box.left, box.top, box.width, box.height);
    if (flushQueued_)
        return;
    flushQueued_ = true;
    // Everything one handler changes reaches the screen together.
    QMetaObject::invokeMethod(&window_, [this] { flushChanges(); }, Qt::QueuedConnection);
}

void FaceView::flushChanges()
{
    flushQueued_ = false;
    const QRegion dirty = frameRegion(pending_) & QRegion(fullscreen_ ? window_.rect() : frameArea_);
    pending_ = QRegion();
    if (dirty.isEmpty())
        return;
    bool outlineChanged = false;
    for (const QRect& r : dirty & QRegion(frameArea_))
        outlineChanged |= paintFrameArea(r);
    // Zoomed windowed, the window shows the zoomed picture, whose outline is made from it.
    const QRegion shown = showZoomed(dirty);
    if (outlineChanged)
        updateMask();
    window_.repaint(shown);  // now: one trip through the event loop fewer per change
}

// Repaints part of the frame; true when the key-coloured pixels in it moved, which
// is looked at only in the rows that held key-coloured pixels before or do now.
bool FaceView::paintFrameArea(const QRect& area)
{
    const QRect r = area.translated(-frameArea_.topLeft());
    shape_.keepBefore(frame_, r);
    {
        QPainter painter(&frame_);
        painter.translate(-frameArea_.topLeft());
        paintFace(painter, panel_, area, look_.colour, look_.unlitSegments, frameLayout());
    }
    return shape_.movedSince(frame_, r);
}

// --- Zoom ---------------------------------------------------------------------
// The face keeps its own coordinates; the zoom in force maps them to the window.

std::optional<WindowZoom> FaceView::zoomFor(int percent) const
{
    return zoomWindow(percent, look_, fullscreen_, screenSize());
}

bool FaceView::zoomsWindow() const { return !fullscreen_ && zoom_.percent != 100; }

FaceLayout FaceView::frameLayout() const { return fullscreen_ ? zoom_.layout : FaceLayout{}; }

// The frame pixels a change of these face boxes touches: fullscreen and zoomed, the
// frame is the window, and a box may belong to the device area or the game menu.
QRegion FaceView::frameRegion(const QRegion& face) const
{
    if (frameLayout().identity())
        return face;
    QRegion frame;
    for (const QRect& r : face)
        frame += QRegion(r) + zoom_.layout.skin.toWindow(r).adjusted(-1, -1, 1, 1) +
                 zoom_.layout.menu.toWindow(r).adjusted(-1, -1, 1, 1);
    return frame;
}

// Zoomed windowed: brings the window's picture up to date with these frame pixels
// and returns the window pixels that show them. Otherwise the frame is what is shown.
QRegion FaceView::showZoomed(const QRegion& frame)
{
    if (!zoomsWindow())
        return frame;
    QRegion shown;
    const QColor* key = look_.colourKey ? &look_.keyColour : nullptr;
    for (const QRect& r : frame) {
        const QRect window = zoom_.layout.skin.toWindow(r).adjusted(-2, -2, 2, 2) & zoomed_.rect();
        zoomInto(zoomed_, frame_, zoom_.layout.skin, window, key);
        shown += window;
    }
    return shown;
}

Id FaceView::hitAt(QPoint windowPos) const { return hitTest(panel_, zoom_.layout, windowPos); }

QRect FaceView::windowBox(Id id) const { return zoom_.layout.windowBox(id, panel_[id].box); }
// --- end of zoom --------------------------------------------------------------

// The window shape follows the face: see-through where the face shows the key colour.
void FaceView::updateMask()
{
    if (!look_.colourKey || frame_.isNull())
        return;
    // Zoomed, the outline follows the window pixels' own face pixels, also where the
    // picture is filtered smoothly.
    const QImage shown = !zoomsWindow()                  ? frame_
                         : zoom_.layout.skin.crisp() ? zoomed_
                                                     : zoomCrisp(frame_, zoom_.layout.skin, window_.size());
    window_.setMask(shape_.outline(shown));
}

void FaceView::paint(const QPaintEvent& event)
{
    QPainter painter(&window_);
    if (zoomsWindow()) {
        for (const QRect& r : event.region())
            painter.drawImage(r.topLeft(), zoomed_, r);
    } else {
        for (const QRect& r : event.region() & QRegion(frameArea_))
            painter.drawImage(r.topLeft(), frame_, r.translated(-frameArea_.topLeft()));
        for (const QRect& r : event.region() - QRegion(frameArea_))
            paintFace(painter, panel_, r, look_.colour, look_.unlitSegments, frameLayout());
    }
}

} // namespace quibbler

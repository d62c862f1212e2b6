#include "skin/Presentation.h"
#include "windows/ManualWindow.h"

#include "keys/VirtualKeys.h"
#include "windows/BuiltInArt.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace quibbler {

namespace {


constexpr int kFirstPage = 1;
constexpr int kLastPage = kManualPageCount;

// The pictured buttons sit 4 pixels from the edges they belong to.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kButtonMargin = 4;

constexpr std::size_t index(ManualLook look)
{
    return static_cast<std::size_t>(look);
}

// Where a button sits: the corner of the window it belongs to.
enum class Corner { BottomLeft, BottomRight, TopRight };

QPoint placeIn(Corner corner, int w, int h)
{
    const int left = corner == Corner::BottomLeft ? kButtonMargin : w - kButtonMargin - kButtonWidth;
    const int top = corner == Corner::TopRight ? kButtonMargin : h - kButtonMargin - kButtonHeight;
    return {left, top};
}

} // namespace

struct ManualWindow::Button {
    Part part;
    ManualLook down;  // the pressed look, beneath
    ManualLook up;    // the released look, which takes the mouse
    art::ManualGlyph glyph;
    Corner corner;
    bool shownAtFirst;  // before the first page is shown
    std::uint16_t key;
    bool (*keyWorks)(int page);  // the key only turns to a page there is
    void (ManualWindow::*press)();
    void (ManualWindow::*release)();
};

// In the order of ManualLook; the pressed and released looks of one button follow each other.
const std::array<ManualWindow::Button, 3>& ManualWindow::buttons()
{
    static const std::array<Button, 3> rows{{
        {Part::btn_left_up, ManualLook::btn_left_down, ManualLook::btn_left_up, art::ManualGlyph::Left,
         Corner::BottomLeft, false, vk::kLeft, [](int page) { return page > kFirstPage; },
         &ManualWindow::Inp_left_down, &ManualWindow::Inp_left_up},
        {Part::btn_right_up, ManualLook::btn_right_down, ManualLook::btn_right_up, art::ManualGlyph::Right,
         Corner::BottomRight, true, vk::kRight, [](int page) { return page < kLastPage; },
         &ManualWindow::Inp_right_down, &ManualWindow::Inp_right_up},
        {Part::btn_close_up, ManualLook::btn_close_down, ManualLook::btn_close_up, art::ManualGlyph::Close,
         Corner::TopRight, true, vk::kEscape, [](int) { return true; },
         &ManualWindow::Inp_esc_down, &ManualWindow::Inp_esc_up},
    }};
    return rows;
}

const ManualWindow::Button* ManualWindow::buttonOf(Part part)
{
    for (const Button& b : buttons())
        if (b.part == part)
            return &b;
    return nullptr;
}

ManualWindow::ManualWindow(ManualSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , problems_(std::move(setup.problems))
{
    setWindowTitle(QStringLiteral("Manual"));
    // A secondary window: closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(setup.width, setup.height);
    pages_.pages = std::move(setup.pages);
    pages_.files = std::move(setup.files);

    for (const Button& b : buttons()) {
        const QPoint at = placeIn(b.corner, setup.width, setup.height);
        look(b.down) = {art::manualButton(b.glyph, true), at, b.shownAtFirst};
        look(b.up) = {art::manualButton(b.glyph, false), at, b.shownAtFirst};
    }
}

ManualWindow::ManualWindow(const QString& configPath, QWidget* parent)
    : ManualWindow(LoadManualPages(configPath), parent)
{
}

void ManualWindow::showManual()
{
    show();
    raise();
    activateWindow();
}

bool ManualWindow::isLookShown(ManualLook which) const
{
    return look(which).shown;
}

QRect ManualWindow::lookBox(ManualLook which) const
{
    return {look(which).at, QSize(kButtonWidth, kButtonHeight)};
}

ManualWindow::Look& ManualWindow::look(ManualLook which)
{
    return looks_[index(which)];
}

const ManualWindow::Look& ManualWindow::look(ManualLook which) const
{
    return looks_[index(which)];
}

void ManualWindow::setShown(ManualLook which, bool shown)
{
    Look& target = look(which);
    if (target.shown == shown)
        return;
    target.shown = shown;
    update(lookBox(which));
}

ManualWindow::Part ManualWindow::partAt(QPoint client) const
{
    // Topmost first; the pressed looks beneath never take the mouse.
    const auto& rows = buttons();
    for (auto b = rows.rbegin(); b != rows.rend(); ++b) {
        if (look(b->up).shown && lookBox(b->up).contains(client))
            return b->part;
    }
    return Part::sh_page_top;
}

// ---- Showing ---------------------------------------------------------------------

void ManualWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // the window system giving back a window it had taken away
    if (std::exchange(centrePending_, false))
        move(centredOnPrimaryScreen(frameGeometry().size()));
    FormShow();
}

void ManualWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A press still held now can no longer be released here: forget it, and give the
    // arrows that stay shown their released look back, or one of them could look
    // pressed on the next opening with no mouse release that would undo it.
    captured_.reset();
    for (const Button& b : buttons()) {
        if (look(b.down).shown)
            setShown(b.up, true);
    }
}

void ManualWindow::FormShow()
{
    Vid_Show_Page();
}

void ManualWindow::Vid_Show_Page()
{
    im_page_top = manualPage(pages_, ManualPage);  // shares the picture held, no copy
    update();
    if (ManualPage == kFirstPage) {
        setShown(ManualLook::btn_left_down, false);
        setShown(ManualLook::btn_left_up, false);
    } else if (ManualPage == kLastPage) {
        setShown(ManualLook::btn_right_down, false);
        setShown(ManualLook::btn_right_up, false);
    } else {
        setShown(ManualLook::btn_left_down, true);
        setShown(ManualLook::btn_left_up, true);
        setShown(ManualLook::btn_right_down, true);
        setShown(ManualLook::btn_right_up, true);
    }
}

void ManualWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), im_page_top);

    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 1, Qt::black);
    painter.fillRect(0, h - 1, w, 1, Qt::black);
    painter.fillRect(0, 0, 1, h, Qt::black);
    painter.fillRect(w - 1, 0, 1, h, Qt::black);

    for (const Look& each : looks_) {
        if (each.shown)
            painter.drawImage(each.at, each.picture);
    }
}

// ---- Input routines ----------------------------------------------------------------

void ManualWindow::Inp_left_down()
{
    setShown(ManualLook::btn_left_up, false);
}

void ManualWindow::Inp_left_up()
{
    if (ManualPage > kFirstPage)
        --ManualPage;
    Vid_Show_Page();
}

void ManualWindow::Inp_right_down()
{
    setShown(ManualLook::btn_right_up, false);
}

void ManualWindow::Inp_right_up()
{
    if (ManualPage < kLastPage)
        ++ManualPage;
    Vid_Show_Page();
}

void ManualWindow::Inp_esc_down()
{
    setShown(ManualLook::btn_close_up, false);
}

void ManualWindow::Inp_esc_up()
{
    setShown(ManualLook::btn_close_up, true);
    hide();
}

// ---- Keys --------------------------------------------------------------------------

// The keys reach FormKeyDown and FormKeyUp through keys_, once per hold: a held key
// shows the pressed look until it is released.
void ManualWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void ManualWindow::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void ManualWindow::FormKeyDown(int key)
{
    for (const Button& b : buttons())
        if (b.key == key && b.keyWorks(ManualPage))
            (this->*b.press)();
}

void ManualWindow::FormKeyUp(int key)
{
    for (const Button& b : buttons())
        if (b.key == key && b.keyWorks(ManualPage))
            (this->*b.release)();
}

// ---- Mouse -------------------------------------------------------------------------

QPoint ManualWindow::clientPosition(const QMouseEvent& event) const
{
    return event.globalPosition().toPoint() - geometry().topLeft();
}

void ManualWindow::mousePressEvent(QMouseEvent* event)
{
    // The part under the first press keeps the mouse until every button is up.
    const QPoint client = clientPosition(*event);
    const Part part = captured_.value_or(partAt(client));
    captured_ = part;
    partMouseDown(part, event->button(), client);
    event->accept();
}

void ManualWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const Part part = captured_.value_or(partAt(clientPosition(*event)));
    if (event->buttons() == Qt::NoButton)
        captured_.reset();
    partMouseUp(part, event->button());
    event->accept();
}

void ManualWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = clientPosition(*event);
    if (captured_.value_or(partAt(client)) == Part::sh_page_top)
        sh_page_topMouseMove(event->buttons(), client);
    event->accept();
}

void ManualWindow::partMouseDown(Part part, Qt::MouseButton button, QPoint client)
{
    if (const Button* b = buttonOf(part)) {
        if (button == Qt::LeftButton)
            (this->*b->press)();
    } else {
        sh_page_topMouseDown(button, client);
    }
}

// The page does nothing on a release.
void ManualWindow::partMouseUp(Part part, Qt::MouseButton button)
{
    if (const Button* b = buttonOf(part); b && button == Qt::LeftButton)
        (this->*b->release)();
}

void ManualWindow::sh_page_topMouseDown(Qt::MouseButton button, QPoint client)
{
    if (button == Qt::LeftButton)
        ManualDragOrigin = client;
}

void ManualWindow::sh_page_topMouseMove(Qt::MouseButtons held, QPoint client)
{
    // No limits: the window may go anywhere, also off the screen.
    if (held.testFlag(Qt::LeftButton))
        move(x() + client.x() - ManualDragOrigin.x(), y() + client.y() - ManualDragOrigin.y());
}

} // namespace quibbler

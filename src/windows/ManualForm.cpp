/*
 * Shows the manual one page at a time in a borderless window that paints its page, outline and
 * three pictured buttons itself. Keys and mouse end in the same Inp_ routines: a press hides a
 * button's released look, baring the pressed one beneath, and the release does the work, either
 * turning the page through Vid_Show_Page or hiding the window. They share ManualPage, the shown
 * flags in looks_ and, for the mouse, the part held in captured_. Closing hides the window without
 * resetting ManualPage, so the next showing starts on the page reached before.
 */
#include "skin/Presentation.h"
#include "windows/ManualForm.h"

#include "keys/KeyboardInput.h"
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

// The enumerator's value is the place in looks_, so looks_ must be filled in the order of
// ManualLook.
constexpr std::size_t index(ManualLook look)
{
    return static_cast<std::size_t>(look);
}

} // namespace

// The setup is taken by value and emptied by moves. Its problems, pages and files are moved out,
// while width and height are left alone and can still be read afterwards.
TManualForm::TManualForm(ManualSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , problems_(std::move(setup.problems))
{
    setWindowTitle(QStringLiteral("Manual"));
    // A secondary window: closing it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // With this set Qt does not clear the background before a paint, so paintEvent must cover the
    // whole window itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(setup.width, setup.height);
    pages_.pages = std::move(setup.pages);
    pages_.files = std::move(setup.files);

    const int w = setup.width;
    const int h = setup.height;
    // Both looks of a button share one point. In a window 200 wide and 300 high the lower buttons
    // have their top at 300 - 4 - 14 = 282, and the right-hand ones start at 200 - 4 - 16 = 180.
    const QPoint leftAt(kButtonMargin, h - kButtonMargin - kButtonHeight);
    const QPoint rightAt(w - kButtonMargin - kButtonWidth, h - kButtonMargin - kButtonHeight);
    const QPoint closeAt(w - kButtonMargin - kButtonWidth, kButtonMargin);
    // This is also the painting order: each pressed look comes before its released one, which then
    // covers it. The right pair has to start shown, because Vid_Show_Page on the first page hides
    // the left pair and does not touch the right one.
    looks_ = {{
        {art::manualButton(art::ManualGlyph::Left, true), leftAt, false},
        {art::manualButton(art::ManualGlyph::Left, false), leftAt, false},
        {art::manualButton(art::ManualGlyph::Right, true), rightAt, true},
        {art::manualButton(art::ManualGlyph::Right, false), rightAt, true},
        {art::manualButton(art::ManualGlyph::Close, true), closeAt, true},
        {art::manualButton(art::ManualGlyph::Close, false), closeAt, true},
    }};
}

TManualForm::TManualForm(const QString& configPath, QWidget* parent)
    : TManualForm(LoadManualPages(configPath), parent)
{
}

void TManualForm::showManual()
{
    // show() does nothing for a window that is already open, so raising and activating it are
    // separate steps.
    show();
    raise();
    activateWindow();
}

bool TManualForm::isLookShown(ManualLook which) const
{
    return look(which).shown;
}

// Hidden looks have a box too, so a caller looking for the mouse must test shown as well, as
// partAt does.
QRect TManualForm::lookBox(ManualLook which) const
{
    return {look(which).at, QSize(kButtonWidth, kButtonHeight)};
}

TManualForm::Look& TManualForm::look(ManualLook which)
{
    return looks_[index(which)];
}

const TManualForm::Look& TManualForm::look(ManualLook which) const
{
    return looks_[index(which)];
}

// Repaints the look's own box and nothing else; setting a flag to the value it has costs no
// repaint.
void TManualForm::setShown(ManualLook which, bool shown)
{
    Look& target = look(which);
    if (target.shown == shown)
        return;
    target.shown = shown;
    update(lookBox(which));
}

// While a button looks pressed its released look is hidden, so its place counts as the page here.
// The mouse handlers bridge that time with captured_.
TManualForm::Part TManualForm::partAt(QPoint client) const
{
    // Topmost first; the pressed looks beneath never take the mouse.
    static constexpr std::array<std::pair<Part, ManualLook>, 3> kReleasedLooks{{
        {Part::btn_close_up, ManualLook::btn_close_up},
        {Part::btn_right_up, ManualLook::btn_right_up},
        {Part::btn_left_up, ManualLook::btn_left_up},
    }};
    for (const auto& [part, which] : kReleasedLooks) {
        if (look(which).shown && lookBox(which).contains(client))
            return part;
    }
    return Part::sh_page_top;
}

// ---- Showing ---------------------------------------------------------------------

void TManualForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // the window system giving back a window it had taken away
    // The exchange clears the flag as it reads it, so the first showing centres the window and
    // later ones leave its place alone.
    if (std::exchange(centrePending_, false))
        move(centredOnPrimaryScreen(frameGeometry().size()));
    FormShow();
}

void TManualForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A press still held now can no longer be released here: forget it, and give the
    // arrows that stay shown their released look back, or one of them could look
    // pressed on the next opening with no mouse release that would undo it.
    captured_.reset();
    // The pressed look tells whether a button is on offer at all: on the first page both left
    // looks are hidden, so the released one must stay hidden.
    for (const auto& [down, up] : {std::pair{ManualLook::btn_left_down, ManualLook::btn_left_up},
                                   std::pair{ManualLook::btn_right_down, ManualLook::btn_right_up},
                                   std::pair{ManualLook::btn_close_down, ManualLook::btn_close_up}}) {
        if (look(down).shown)
            setShown(up, true);
    }
}

void TManualForm::FormShow()
{
    Vid_Show_Page();
}

// An end page hides the arrow that would lead past it and leaves the other pair as it was. On the
// pages between, both pairs are shown, which also gives an arrow its released look back: turning
// left from page 3 to 2 shows btn_left_up again.
void TManualForm::Vid_Show_Page()
{
    im_page_top = QImage();  // the page shown before is let go first
    im_page_top = manualPage(pages_, ManualPage);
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

void TManualForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Drawn unscaled and before the outline, so a large page is cut at the window's edges and
    // cannot cover the black lines.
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

void TManualForm::Inp_left_down()
{
    setShown(ManualLook::btn_left_up, false);
}

void TManualForm::Inp_left_up()
{
    // The mouse comes here without the page test that FormKeyUp makes, so the limit is kept here
    // as well.
    if (ManualPage > kFirstPage)
        --ManualPage;
    Vid_Show_Page();
}

void TManualForm::Inp_right_down()
{
    setShown(ManualLook::btn_right_up, false);
}

void TManualForm::Inp_right_up()
{
    if (ManualPage < kLastPage)
        ++ManualPage;
    Vid_Show_Page();
}

void TManualForm::Inp_esc_down()
{
    setShown(ManualLook::btn_close_up, false);
}

void TManualForm::Inp_esc_up()
{
    setShown(ManualLook::btn_close_up, true);
    hide();
}

// ---- Keys --------------------------------------------------------------------------

void TManualForm::keyPressEvent(QKeyEvent* event)
{
    // A held key that repeats only repeats the pressed look.
    FormKeyDown(virtualKeyOf(*event));
    event->accept();
}

void TManualForm::keyReleaseEvent(QKeyEvent* event)
{
    // X11 repeats a held key as release and press pairs; only the last, real release
    // means the key went up.
    if (!event->isAutoRepeat())
        FormKeyUp(virtualKeyOf(*event));
    event->accept();
}

void TManualForm::FormKeyDown(int key)
{
    switch (key) {
    case vk::kEscape:
        Inp_esc_down();
        break;
    case vk::kLeft:
        if (ManualPage > kFirstPage)
            Inp_left_down();
        break;
    case vk::kRight:
        if (ManualPage < kLastPage)
            Inp_right_down();
        break;
    default:
        break;
    }
}

// The page is tested again at the release, against the page shown by then: Left released on page 2
// turns to page 1, released on page 1 it does nothing.
void TManualForm::FormKeyUp(int key)
{
    switch (key) {
    case vk::kEscape:
        Inp_esc_up();
        break;
    case vk::kLeft:
        if (ManualPage > kFirstPage)
            Inp_left_up();
        break;
    case vk::kRight:
        if (ManualPage < kLastPage)
            Inp_right_up();
        break;
    default:
        break;
    }
}

// ---- Mouse -------------------------------------------------------------------------

QPoint TManualForm::clientPosition(const QMouseEvent& event) const
{
    // Measured from where the window is now, not taken from the event's own local position, which
    // may belong to a place the window has since left during a drag.
    return event.globalPosition().toPoint() - geometry().topLeft();
}

void TManualForm::mousePressEvent(QMouseEvent* event)
{
    // The part under the first press keeps the mouse until every button is up.
    const QPoint client = clientPosition(*event);
    const Part part = captured_.value_or(partAt(client));
    // The press may hide the released look, after which partAt would report the page at this spot;
    // without the stored part the release would not reach the button.
    captured_ = part;
    partMouseDown(part, event->button(), client);
    event->accept();
}

void TManualForm::mouseReleaseEvent(QMouseEvent* event)
{
    const Part part = captured_.value_or(partAt(clientPosition(*event)));
    // On a release, buttons() no longer counts the button that just went up, so it is empty after
    // the last one. The part was read before the reset, and the pointer need not still be over it.
    if (event->buttons() == Qt::NoButton)
        captured_.reset();
    partMouseUp(part, event->button());
    event->accept();
}

void TManualForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = clientPosition(*event);
    // A press that began on a pictured button keeps that part, so moving off the button with the
    // mouse held does not drag the window.
    if (captured_.value_or(partAt(client)) == Part::sh_page_top)
        sh_page_topMouseMove(event->buttons(), client);
    event->accept();
}

void TManualForm::partMouseDown(Part part, Qt::MouseButton button, QPoint client)
{
    switch (part) {
    case Part::sh_page_top:
        sh_page_topMouseDown(button, client);
        break;
    case Part::btn_left_up:
        btn_left_upMouseDown(button);
        break;
    case Part::btn_right_up:
        btn_right_upMouseDown(button);
        break;
    case Part::btn_close_up:
        btn_close_upMouseDown(button);
        break;
    }
}

void TManualForm::partMouseUp(Part part, Qt::MouseButton button)
{
    switch (part) {
    case Part::sh_page_top:
        break;  // the page does nothing on a release
    case Part::btn_left_up:
        btn_left_upMouseUp(button);
        break;
    case Part::btn_right_up:
        btn_right_upMouseUp(button);
        break;
    case Part::btn_close_up:
        btn_close_upMouseUp(button);
        break;
    }
}

void TManualForm::btn_left_upMouseDown(Qt::MouseButton button)
{
    // Other mouse buttons capture the part too, but neither press nor release it.
    if (button == Qt::LeftButton)
        Inp_left_down();
}

void TManualForm::btn_left_upMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Inp_left_up();
}

void TManualForm::btn_right_upMouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Inp_right_down();
}

void TManualForm::btn_right_upMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Inp_right_up();
}

void TManualForm::btn_close_upMouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Inp_esc_down();
}

void TManualForm::btn_close_upMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Inp_esc_up();
}

void TManualForm::sh_page_topMouseDown(Qt::MouseButton button, QPoint client)
{
    if (button == Qt::LeftButton)
        ManualDragOrigin = client;
}

// Moves the window so that the point first pressed stays under the pointer. With the window at
// (100, 50), pressed at client (30, 40) and the pointer now at client (50, 45), it goes to (100 +
// 50 - 30, 50 + 45 - 40) = (120, 55).
void TManualForm::sh_page_topMouseMove(Qt::MouseButtons held, QPoint client)
{
    // No limits: the window may go anywhere, also off the screen.
    if (held.testFlag(Qt::LeftButton))
        move(x() + client.x() - ManualDragOrigin.x(), y() + client.y() - ManualDragOrigin.y());
}

} // namespace quibbler

#include "windows/FullscreenGameMenu.h"

#include "base/Look.h"
#include "skin/SkinValues.h"

#include <QAction>
#include <QMouseEvent>
#include <QWidget>

namespace quibbler {

namespace {
constexpr Box kOpenBox{0, 0, 256, 448};
constexpr int kRowHeight = 32;
constexpr int kRowWidth = 256;
} // namespace

FullscreenGameMenu::FullscreenGameMenu(QWidget& window, Panel& panel) : window_(window), panel_(panel) {}

FullscreenGameMenu::~FullscreenGameMenu() { removeRows(); }

std::vector<QLabel*> FullscreenGameMenu::rows() const
{
    std::vector<QLabel*> labels;
    for (const auto& row : rows_)
        if (row)
            labels.push_back(row);
    return labels;
}

void FullscreenGameMenu::btn_game_menu_topClick()
{
    open_ = !open_;
    Vid_Display_Game_Menu(open_);
}

void FullscreenGameMenu::close()
{
    if (!open_)
        return;
    open_ = false;
    Vid_Display_Game_Menu(false);
}

void FullscreenGameMenu::Vid_Display_Game_Menu(bool open)
{
    if (open) {
        if (rowsExist())
            return;
        for (int i = 0; i < kGameMenuRows; ++i) {
            auto* row = new GameMenuRow(window_, *this, items_[static_cast<std::size_t>(i)], i + 1);  // owned by the window
            row->show();
            rows_.emplace_back(row);
        }
        panel_.setBox(Id::btn_game_menu_background, kOpenBox);
        return;
    }
    if (!rowsExist())
        return;
    removeRows();
    panel_.setBox(Id::btn_game_menu_background, kGameMenuClosed);
}

void FullscreenGameMenu::removeRows()
{
    for (auto& row : rows_) {
        if (!row)
            continue;
        row->hide();
        // The rows disappear at once. One of them may be taking part in the event
        // that closes the menu (its own release, or a right press passed on to the
        // window's context menu), so they are destroyed once that event is over.
        row->deleteLater();
    }
    rows_.clear();
}

void FullscreenGameMenu::la_menu_itemMouseEnter(GameMenuRow& row)
{
    if (row.isEnabled())
        row.setAutoFillBackground(true);
}

void FullscreenGameMenu::la_menu_itemMouseLeave(GameMenuRow& row) { row.setAutoFillBackground(false); }

void FullscreenGameMenu::la_menu_itemMouseUp(GameMenuRow&, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    open_ = false;
    Vid_Display_Game_Menu(false);
}

GameMenuRow::GameMenuRow(QWidget& parent, FullscreenGameMenu& menu, QAction* item, int index)
    : QLabel(&parent), menu_(menu), item_(item)
{
    setGeometry(menu.zoom().toWindow(QRect(0, kRowHeight * index, kRowWidth, kRowHeight)));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    if (!item || item->isSeparator()) {
        // An empty gap with no events: the pointer and the buttons act on the
        // window beneath, as anywhere else on the panel.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setEnabled(false);
        return;
    }
    setFont(look::font(14 * menu.zoom().percent() / 100));  // a 16-pixel cell at 100 %
    setText(QStringLiteral("   ") + item->text() + (item->isChecked() ? QStringLiteral(" [V]") : QString()));
    setCursor(Qt::PointingHandCursor);
    setEnabled(item->isEnabled());
}

void GameMenuRow::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    menu_.la_menu_itemMouseEnter(*this);
}

void GameMenuRow::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    menu_.la_menu_itemMouseLeave(*this);
}

void GameMenuRow::mousePressEvent(QMouseEvent* event)
{
    // A right press belongs to the window: its context menu, which closes the panel.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    event->accept();
}

void GameMenuRow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!pressed_)
        return;
    pressed_ = false;
    // The command runs first, and only when the release is over the row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && item_)
        item_->trigger();
    menu_.la_menu_itemMouseUp(*this, event->button());
}

} // namespace quibbler

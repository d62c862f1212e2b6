#pragma once
// The fullscreen game menu: a button in the window's top-left corner that opens a
// dark panel with one row per context-menu item. Each opening builds fresh rows
// from the items as they are at that moment; choosing a row runs the item's
// command, then closes the panel.

#include "panel/Panel.h"
#include "skin/Zoom.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <vector>

class QAction;
class QWidget;

namespace quibbler {

inline constexpr int kGameMenuRows = 13;
using GameMenuItemList = std::array<QAction*, kGameMenuRows>;

class GameMenuRow;

class FullscreenGameMenu {
public:
    // Closed at first; the panel holds the menu's pictures.
    FullscreenGameMenu(QWidget& window, Panel& panel);
    FullscreenGameMenu(const FullscreenGameMenu&) = delete;
    FullscreenGameMenu& operator=(const FullscreenGameMenu&) = delete;
    ~FullscreenGameMenu();

    // GameMenuItems: the context menu's items in menu order.
    void setItems(const GameMenuItemList& items) { items_ = items; }
    // How the rows are zoomed from the window's top-left corner; taken at each opening.
    void setZoom(const FaceZoom& zoom) { zoom_ = zoom; }
    const FaceZoom& zoom() const { return zoom_; }

    bool isOpen() const { return open_; }
    void btn_game_menu_topClick();
    // Closes the panel if it is open (the context menu and the presentation switch do).
    void close();

    bool rowsExist() const { return !rows_.empty(); }
    std::vector<QLabel*> rows() const;

    // Row events, the row being the sender.
    void la_menu_itemMouseEnter(GameMenuRow& row);
    void la_menu_itemMouseLeave(GameMenuRow& row);
    void la_menu_itemMouseUp(GameMenuRow& row, Qt::MouseButton button);

private:
    // Brings the screen in line with the open state, which is set first.
    void Vid_Display_Game_Menu(bool open);
    void removeRows();

    QWidget& window_;
    Panel& panel_;
    bool open_ = false;
    GameMenuItemList items_{};
    FaceZoom zoom_;
    std::vector<QPointer<GameMenuRow>> rows_;
};

// One row of the panel: text rows take the pointer; separators are empty gaps.
class GameMenuRow final : public QLabel {
    Q_OBJECT

public:
    GameMenuRow(QWidget& parent, FullscreenGameMenu& menu, QAction* item, int index);

    QAction* item() const { return item_; }
    bool highlighted() const { return autoFillBackground(); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FullscreenGameMenu& menu_;
    QAction* item_;
    bool pressed_ = false;
};

} // namespace quibbler

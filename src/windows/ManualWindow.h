#pragma once
// The manual viewer: the 16 pictured pages of the manual, one at a time, in a small
// borderless window that stays above the others. Left and Right (keys or the
// pictured arrows) turn the pages, Escape or the pictured cross closes the window,
// and the left mouse button on the page drags it.
//
// Everything is painted by the window itself, bottom to top: the current page at
// its natural size from the top-left corner (cut at the edges, white where it is
// smaller than the window), a one-pixel black outline along the edges, then the
// three pictured buttons, each a pressed look beneath a released look. Only a shown
// released look takes the mouse; a press anywhere else belongs to the page.
//
// The window is made once and lives for the whole run: closing it only hides it,
// and it comes back on the page it showed last.

#include "keys/SteadyKeys.h"
#include "skin/ManualPages.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

namespace quibbler {

// The six button pictures, by component name; each pair is pressed look, released look.
enum class ManualLook { btn_left_down, btn_left_up, btn_right_down, btn_right_up, btn_close_down, btn_close_up };

class ManualWindow : public QWidget {
    Q_OBJECT

public:
    // Takes the size and pages read from "Config.ini" at start-up.
    explicit ManualWindow(ManualSetup setup, QWidget* parent = nullptr);
    // Reads them itself, once, from the configuration file at configPath.
    explicit ManualWindow(const QString& configPath, QWidget* parent = nullptr);

    // "View manual": shows the window on the page shown last (centred on the screen
    // the first time), brings it to the front and gives it the keyboard.
    void showManual();

    int currentPage() const { return ManualPage; }                 // 1..16
    const QImage& shownPage() const { return im_page_top; }       // the current page's picture
    bool isLookShown(ManualLook look) const;
    QRect lookBox(ManualLook look) const;                           // in client coordinates
    // What went wrong while the pages were read, for whoever wants to tell the user.
    const QStringList& loadProblems() const { return problems_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Look {
        QImage picture;
        QPoint at;
        bool shown = true;
    };
    // The parts of the window that take the mouse, topmost last.
    enum class Part { sh_page_top, btn_left_up, btn_right_up, btn_close_up };
    // The three pictured buttons as rows: looks, place, key and input routines.
    struct Button;
    static const std::array<Button, 3>& buttons();
    static const Button* buttonOf(Part part);

    Look& look(ManualLook which);
    const Look& look(ManualLook which) const;
    void setShown(ManualLook which, bool shown);
    Part partAt(QPoint client) const;

    void FormShow();
    void Vid_Show_Page();

    void Inp_left_down();
    void Inp_left_up();
    void Inp_right_down();
    void Inp_right_up();
    void Inp_esc_down();
    void Inp_esc_up();

    void FormKeyDown(int key);
    void FormKeyUp(int key);
    void partMouseDown(Part part, Qt::MouseButton button, QPoint client);
    void partMouseUp(Part part, Qt::MouseButton button);
    void sh_page_topMouseDown(Qt::MouseButton button, QPoint client);
    void sh_page_topMouseMove(Qt::MouseButtons held, QPoint client);

    // The pointer in client coordinates, measured from the window's current place, so
    // that a drag stays smooth while the window system is still catching up with a move.
    QPoint clientPosition(const QMouseEvent& event) const;

    // ManualPages: the pages as read at start-up; each is decoded the first time it is
    // shown and kept from then on.
    ManualSetup pages_;
    int ManualPage = 1;
    QPoint ManualDragOrigin;
    QImage im_page_top;
    std::array<Look, 6> looks_;
    QStringList problems_;
    // The arrows and Escape, one press and one release per hold.
    SteadyKeys keys_{*this, [this](std::uint16_t key, bool down) { down ? FormKeyDown(key) : FormKeyUp(key); }};
    std::optional<Part> captured_;  // the part that took the press, until every button is up
    bool centrePending_ = true;
};

} // namespace quibbler

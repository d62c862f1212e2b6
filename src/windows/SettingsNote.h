#pragma once
// The note that settings could not be saved: shown once per run, beside play, in a
// corner of the screen. It takes neither the keyboard nor the pointer from the device,
// and goes away by itself after a while, or at a click.

#include <QLabel>
#include <QTimer>

namespace quibbler {

class SettingsNote final : public QLabel {
    Q_OBJECT

public:
    // A window of its own beside the owner (the main window), not one of its children.
    explicit SettingsNote(QWidget* owner);

    // The first failure of the run is told; later ones are not. Told while the owner is
    // not on the screen yet (before the start dialog's Play), the note waits for it.
    void tell(const QString& reason, const QString& location);
    // The same once per run for a played game that could not be kept.
    void tellGameNotKept(const QString& reason);
    // A note that stays until clicked, under a title of its own (a replay says what it
    // plays).
    void showLasting(const QString& title, const QString& text);
    // Shows a note that waited, now that the owner is on the screen.
    void showPending();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void present(const QString& text, bool lasting);
    bool ownerOnScreen() const;
    void showBesideOwner();

    QWidget* owner_;
    QTimer hideTimer_;
    bool told_ = false;
    bool toldGameNotKept_ = false;
    bool lasting_ = false;
    bool pending_ = false;
};

} // namespace quibbler

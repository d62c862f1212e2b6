#pragma once
// The key settings dialog: one list per device function to pick its key from the 44
// choices. Duplicates are marked red and cannot be accepted. While the dialog is open
// the main window takes no input; its timers keep running.
//
// A close asked of the window manager (there is no close box, but some window
// managers show one anyway, and Alt+F4 works on most) rejects, as Escape does, so
// the main window never stays disabled.
//
// Created once at start-up, after the bindings were loaded, and then only shown and
// hidden. Its controls are made at its first showing and the lists filled from the
// bindings then only (the bindings change only through this dialog): after a cancel
// they keep the user's unapplied choices, and their marking, for the next opening.

#include "keys/ButtonHints.h"
#include "keys/KeyBindings.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quibbler {

class SettingsWriter;

class KeySettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // Receives the new button hints after the dialog was accepted.
    using HintsChanged = std::function<void(const ButtonHints&)>;

    // bindings and store belong to the main window and must outlive the dialog;
    // mainWindow is disabled while the dialog is open (it may be null).
    KeySettingsDialog(KeyBindings& bindings, SettingsWriter& store, QWidget* mainWindow, HintsChanged hintsChanged);

    // Makes the labels and lists now, filled from the bindings, instead of at the
    // first showing; once made they stay.
    void ensureBuilt();

    // Centres the dialog's client area on the main window's screen, shows it
    // window-modal over the main window and disables that window.
    void openCentred();

    // Accept: stores the choices, rebuilds the hints and closes. Reject (Escape, a
    // close asked of the window manager) only closes. Either gives the main window
    // its input back.
    void accept() override;
    void done(int result) override;

    // Marks the name of every function whose key another function has too; true
    // when there is such a duplicate.
    bool CheckKeys();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void applyChangeRule();
    bool handleKey(const QKeyEvent& event);

    KeyBindings& bindings_;
    SettingsWriter& store_;
    QPointer<QWidget> mainWindow_;
    HintsChanged hintsChanged_;

    std::array<QComboBox*, kBindingCount + 1> lists_{};  // [1]..[5]
    std::array<QLabel*, kBindingCount + 1> names_{};     // [1]..[5]
    QPushButton* acceptButton_ = nullptr;  // null until the controls are made
};

} // namespace quibbler

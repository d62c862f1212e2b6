#pragma once
// The context menu's commands: for each item its caption, shortcut, the setting its
// tick shows (the checkable items) and what choosing it does. The same table builds
// the context menu's actions, which the fullscreen game menu mirrors row by row.

#include "windows/FullscreenGameMenu.h"

#include <QMenu>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QWidget;

namespace quibbler {

class AboutWindow;
class KeySettingsDialog;
class ManualWindow;
class Simulator;

// The context menu's items, in menu order; the numbering has no 12.
enum class MenuItem : std::uint8_t {
    pm_1_about, pm_2_readme, pm_3_whatsnew, pm_4_manual, pm_5_n1, pm_6_config, pm_7_keys,
    pm_8_hiscore, pm_9_n2, pm_10_fullscreen, pm_11_splashscreen, pm_13_n3, pm_14_exit,
};
static_assert(static_cast<int>(MenuItem::pm_14_exit) + 1 == kGameMenuRows, "one game-menu row an item");

class Commands {
public:
    // The actions go on `window`, whose shortcuts then work while the menu is closed;
    // `switchPresentation` is what the fullscreen item does.
    Commands(QWidget& window, Simulator& simulator, QString configPath, std::function<void()> switchPresentation);
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // The windows the commands open, created after the main window.
    void attachWindows(AboutWindow* about, KeySettingsDialog* keys, ManualWindow* manual);
    KeySettingsDialog* keySettings() const;
    // The start dialog's check box: the default for the start-dialog tick.
    void setStartDialogTickSource(std::function<bool()> source) { startDialogTick_ = std::move(source); }

    // Runs the item's command, as choosing it in either menu does.
    void run(MenuItem item);
    QAction* action(MenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    const GameMenuItemList& actions() const { return actions_; }
    void setTicked(MenuItem item, bool ticked);

    // Opens the context menu there, its start-dialog tick read from the store.
    void popup(const QPoint& globalPos);

private:
    struct Row;
    static const std::array<Row, kGameMenuRows>& rows();

    QWidget& window_;
    Simulator& sim_;
    const QString configPath_;
    std::function<void()> switchPresentation_;
    std::function<bool()> startDialogTick_;
    QPointer<AboutWindow> about_;
    QPointer<KeySettingsDialog> keys_;
    QPointer<ManualWindow> manual_;
    QMenu pm_0_menu;
    GameMenuItemList actions_{};
};

} // namespace quibbler

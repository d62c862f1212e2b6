/*
 * Builds the context menu from one static table and carries out the chosen item. A triggered
 * action calls run() with its MenuItem, which finds the row by the item's value and calls the
 * row's function with this Commands object; that function then opens a document or window, or
 * calls on the simulator or the presentation switch. The windows arrive through attachWindows
 * after construction, and the items that need them do nothing until then. popup() brings the
 * splash screen tick up to date before the menu shows.
 */
#include "shell/Commands.h"

#include "settings/SettingsSchema.h"
#include "shell/Simulator.h"
#include "windows/AboutWindow.h"
#include "windows/KeySettingsDialog.h"
#include "windows/ManualWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace quibbler {

namespace {

// Opens a document with the desktop's own program for it. Where the desktop has none
// (no xdg-open, no known desktop), a message names the file, so the user can open it.
void openWithShell(QWidget* window, const QString& relativeName)
{
    // A relative name is taken from the process's current directory, so the documents are found
    // only while that is their folder; an absolute path is kept as it is.
    const QString file = QDir::cleanPath(QDir::current().absoluteFilePath(relativeName));
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    QMessageBox::warning(window, QStringLiteral("Cannot open document"),
                         QStringLiteral("The desktop has no program to open\n\n%1\n\nOpen it with a text editor, "
                                        "or install xdg-utils (the package that provides xdg-open).")
                             .arg(QDir::toNativeSeparators(file)));
}

} // namespace

// The functions are plain pointers without captures, so one table serves every Commands object and
// the object to work on comes as the argument.
struct Commands::Row {
    MenuItem item;
    const char* caption;  // none for a separator
    QKeySequence shortcut;
    const setting::Flag* setting;  // the stored value its tick shows; none for an item without a tick
    void (*run)(Commands&);  // none for a separator
};

// The rows must stand in the order of MenuItem, because run() uses the item's value as the index.
// That value is not the number in the name: pm_1_about is 0, and pm_13_n3 is 11, as the numbering
// has no 12.
const std::array<Commands::Row, kGameMenuRows>& Commands::rows()
{
    static const std::array<Row, kGameMenuRows> rows{{
        {MenuItem::pm_1_about, "About...", QKeySequence(Qt::Key_F1), {},
         [](Commands& c) {
             // The pointer is null before attachWindows and again once the window has been
             // destroyed; the command then does nothing.
             if (c.about_)
                 c.about_->showAbout();
         }},
        {MenuItem::pm_2_readme, "View 'Readme.txt'", QKeySequence(Qt::Key_F2), {},
         [](Commands& c) { openWithShell(&c.window_, QStringLiteral("Readme.txt")); }},
        {MenuItem::pm_3_whatsnew, "View 'Whatsnew.txt'", QKeySequence(Qt::Key_F3), {},
         [](Commands& c) { openWithShell(&c.window_, QStringLiteral("Whatsnew.txt")); }},
        {MenuItem::pm_4_manual, "View manual", QKeySequence(Qt::Key_F4), {},
         [](Commands& c) {
             if (c.manual_)
                 c.manual_->showManual();
         }},
        {MenuItem::pm_5_n1, nullptr, {}, {}, nullptr},
        {MenuItem::pm_6_config, "Edit configuration file", {}, {},
         [](Commands& c) { openWithShell(&c.window_, c.configPath_); }},  // the skin file in use
        {MenuItem::pm_7_keys, "Key settings", {}, {},
         [](Commands& c) {
             if (c.keys_)
                 c.keys_->openCentred();
         }},
        {MenuItem::pm_8_hiscore, "Reset Hiscores", {}, {},
         [](Commands& c) {
             c.sim_.resetHighScores();
             QApplication::beep();
         }},
        {MenuItem::pm_9_n2, nullptr, {}, {}, nullptr},
        // The switch stores the presentation it leaves the window in.
        {MenuItem::pm_10_fullscreen, "Display in fullscreen mode", QKeySequence(Qt::Key_F12),
         &setting::FullscreenMode, [](Commands& c) { c.switchPresentation_(); }},
        {MenuItem::pm_11_splashscreen, "Display splash screen at startup", {}, &setting::SplashScreen,
         [](Commands& c) {
             // A triggered checkable action has inverted its tick already.
             c.sim_.store().write(setting::SplashScreen, c.action(MenuItem::pm_11_splashscreen)->isChecked());
         }},
        {MenuItem::pm_13_n3, nullptr, {}, {}, nullptr},
        {MenuItem::pm_14_exit, "Exit", QKeySequence(Qt::Key_Escape), {},
         [](Commands& c) { c.sim_.requestEnd(); }},
    }};
    return rows;
}

// Makes one action for each row and files it under its item, separators included, so action()
// finds an entry for every MenuItem.
Commands::Commands(QWidget& window, Simulator& simulator, QString configPath, std::function<void()> switchPresentation)
    : window_(window), sim_(simulator), configPath_(std::move(configPath)),
      switchPresentation_(std::move(switchPresentation))
{
    QFont bold = pm_0_menu.font();
    bold.setBold(true);
    for (const Row& row : rows()) {
        QAction* action = nullptr;
        if (!row.run) {
            action = pm_0_menu.addSeparator();
        } else {
            action = pm_0_menu.addAction(QString::fromLatin1(row.caption));
            action->setShortcut(row.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            // Only whether there is a setting matters here; its stored value is not read, so the
            // action starts unticked.
            action->setCheckable(row.setting != nullptr);
            const MenuItem item = row.item;
            // The connection holds `this`, so the object must stay at its address, which the
            // deleted copy operations help to keep. It ends when the window is destroyed.
            QObject::connect(action, &QAction::triggered, &window_, [this, item] { run(item); });
            window_.addAction(action);  // its shortcut works while the menu is closed
        }
        actions_[static_cast<std::size_t>(row.item)] = action;
    }
    // Has to follow the loop, which fills the array action() reads.
    action(MenuItem::pm_1_about)->setFont(bold);
    pm_0_menu.setDefaultAction(action(MenuItem::pm_1_about));
}

// Takes no ownership: the members are QPointers, which turn null when their window is destroyed.
void Commands::attachWindows(AboutWindow* about, KeySettingsDialog* keys, ManualWindow* manual)
{
    about_ = about;
    keys_ = keys;
    manual_ = manual;
}

KeySettingsDialog* Commands::keySettings() const { return keys_; }

// Calls the row's function directly and does not trigger the QAction, so a tick is not inverted on
// this path; the splash screen command stores the tick as it finds it. A separator has no function
// and is passed over.
void Commands::run(MenuItem item)
{
    const Row& row = rows()[static_cast<std::size_t>(item)];
    if (row.run)
        row.run(*this);
}

// setChecked() does not emit triggered, so setting a tick from code never runs the item's command.
void Commands::setTicked(MenuItem item, bool ticked) { action(item)->setChecked(ticked); }

void Commands::popup(const QPoint& globalPos)
{
    // The start dialog's check box gives the default when a source has been set, otherwise the
    // schema does.
    const bool fallback = startDialogTick_ ? startDialogTick_() : setting::SplashScreen.byDefault;
    setTicked(MenuItem::pm_11_splashscreen, sim_.store().read(setting::SplashScreen, fallback));
    // Returns at once without waiting for a choice, which arrives later through the action's
    // triggered signal.
    pm_0_menu.popup(globalPos);
}

} // namespace quibbler

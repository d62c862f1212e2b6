#pragma once
// A main window on a small skin of its own, with a settings store of its own,
// on the offscreen platform. The skin: a 100 x 200 device whose top-left corner is
// see-through, the five buttons, the set button and the LCD overlay.

#include "settings/settings_sandbox.h"
#include "shell/MainWindow.h"
#include "shell/Simulator.h"
#include "windows/StartDialog.h"

#include <QImage>
#include <QRegion>
#include <QTemporaryDir>

#include <memory>

namespace quibbler::test {

class ShellFixture {
public:
    explicit ShellFixture(const QByteArray& storedSettings = {});

    MainWindow& window() { return *window_; }
    Simulator& simulator() { return *simulator_; }
    DeviceState& state() { return simulator_->state(); }
    bool shown(Id id) const { return simulator_->panel().visible(id); }
    Box box(Id id) const { return simulator_->panel()[id].box; }
    // What Play does with the main window, as main() wires it.
    StartDialog::ShowDevice showDevice();
    QPoint centreOf(Id id) const
    {
        const Box b = box(id);
        return {b.left + b.width / 2, b.top + b.height / 2};
    }
    QString stored(const char* name) const;
    SettingsSandbox& settings() { return settings_; }
    const QString& skinFolder() const { return skinFolder_; }
    // Replaces one text of the skin's "Config.ini" (it must be there), before create().
    void editSkin(const QByteArray& from, const QByteArray& to) const;

    // Creates the simulator and the main window over it, as main() does; a test may
    // store settings or change the skin first.
    void create();

private:
    SettingsSandbox settings_;
    QTemporaryDir skin_;
    QString skinFolder_;
    std::unique_ptr<Simulator> simulator_;
    std::unique_ptr<MainWindow> window_;
};

// How many pixels the region covers.
long long area(const QRegion& region);

} // namespace quibbler::test

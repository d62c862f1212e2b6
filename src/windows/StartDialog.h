#pragma once
// StartDialog, the start dialog: the program's title and version, the sound
// driver choice, the start-dialog switch, and Play, which sets up sound, places
// the main window and switches the device on. With a driver stored and the
// dialog switched off it confirms itself at creation, unseen, and makes no controls.

#include "settings/SettingsSchema.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QUrl;

namespace quibbler {

class ClickableLabel;
class Settings;
class Simulator;

class StartDialog final : public QWidget {
    Q_OBJECT

public:
    // Play brings the device's face on the screen through `showDevice`, told whether
    // the start dialog stays switched on; then the device is switched on.
    using ShowDevice = std::function<void(bool splashTicked)>;

    StartDialog(Simulator& simulator, ShowDevice showDevice);

    // Whether a start with these stored choices shows the dialog: with a driver stored
    // and the box left unticked it confirms itself unseen.
    static bool showsAtStart(Settings& stored);
    // The sound library's output type of the driver chosen last; 0 (none) when no
    // choice is stored.
    static int storedOutputType(Settings& stored);

    bool splashTicked() const;
    bool playEnabled() const;
    // Asks the desktop shell to open an address; tests replace it.
    std::function<void(const QUrl&)> openUrl;

    void Play();
    void showAgain();  // the main window's first activation brings the dialog to the front
    // The pictured buttons are drawn the first time the dialog is shown: a dialog that
    // confirms itself unseen never draws them.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct StoredChoices {
        int driver;   // -1: none
        bool ticked;  // the start-dialog box
        bool showsDialog() const { return driver < 0 || ticked; }
    };
    static StoredChoices storedChoices(Settings& stored);
    void addControls();
    void addTexts();
    void applyPlayButtonRule();
    bool handleKey(const QKeyEvent& event);

    Simulator& sim_;
    ShowDevice showDevice_;
    QComboBox* cb_sound = nullptr;
    QCheckBox* chb_splashscreen = nullptr;
    ClickableLabel* btn_play = nullptr;
    QLabel* btn_play_disabled = nullptr;
    ClickableLabel* btn_tipjar = nullptr;
    int storedDriver_ = setting::SoundMode.byDefault;  // the stored choices, read at creation
    bool storedTick_ = setting::SplashScreen.byDefault;
    bool picturesDrawn_ = false;
    bool played_ = false;
};

} // namespace quibbler

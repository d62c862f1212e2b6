#pragma once
// The about window: the makers' portrait, five lines about them and two links, one
// to their web page and one that starts an e-mail to them. A small fixed dialog
// that stays above the others; Escape, its close button or using a link closes it.
//
// The window is made once and lives for the whole run: closing it only hides it.

#include <QUrl>
#include <QWidget>

#include <functional>

namespace quibbler {

class ClickableLabel;

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    // Asks the desktop to open an address; the answer is not looked at.
    using OpenUrl = std::function<bool(const QUrl&)>;

    // openUrl defaults to the desktop shell (QDesktopServices::openUrl).
    explicit AboutWindow(OpenUrl openUrl = {}, QWidget* parent = nullptr);

    // "About...": shows the window (centred on the screen the first time), brings it
    // to the front and gives it the keyboard.
    void showAbout();

    // The window's contents are made the first time it is shown.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildContents();
    void la_website_2Click();
    void la_email_2Click();

    OpenUrl openUrl_;
    ClickableLabel* la_website_2 = nullptr;
    ClickableLabel* la_email_2 = nullptr;
    bool centrePending_ = true;
};

} // namespace quibbler

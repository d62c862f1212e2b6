#pragma once
// A label used like a button: the links of the about window and the start dialog,
// and the start dialog's pictured buttons. A click is a left press and a release
// over the same label; a release elsewhere clicks nothing.

#include <QLabel>

namespace quibbler {

class ClickableLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;  // a left press on the label, until its release
};

} // namespace quibbler

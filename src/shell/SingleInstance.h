#pragma once
// One copy of the program per settings file on a machine. A second start finds the
// running copy through a local socket named after the settings file, asks it to come to
// the front, and ends; two copies never play against one store on one machine. (Copies
// on two machines that share a home folder still can: the store's own writes keep them
// from lowering each other's high scores.)

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace quibbler {

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsLocation);

    // True when another copy runs and was asked to come to the front: this one ends.
    bool handedOver() const { return handedOver_; }
    // What a later start makes this copy do.
    void setRaiser(std::function<void()> raise) { raise_ = std::move(raise); }

    // Brings a window to the front and gives it the keyboard, as a second start asks.
    static void bringToFront(QWidget* window);

private:
    QLocalServer server_;
    std::function<void()> raise_;
    bool handedOver_ = false;
};

} // namespace quibbler

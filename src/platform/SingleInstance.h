#pragma once
// One copy of the program per settings file on a machine. The running copy holds a record
// lock on a file named after the settings file in the user's own runtime folder; a second
// start finds it held, touches the running copy's "front" file, which that copy watches,
// and ends. Two copies never play against one store on one machine. (Copies on two
// machines that share a home folder still can: the store's own writes keep them from
// lowering each other's high scores.) The system lets go of the lock when the process
// ends, however it ends, so a copy that was killed never stands in a later start's way.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quibbler {

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsLocation);
    ~SingleInstance() override;

    // True when another copy runs and was asked to come to the front: this one ends.
    bool handedOver() const { return handedOver_; }
    // What a later start makes this copy do.
    void setRaiser(std::function<void()> raise) { raise_ = std::move(raise); }

    // Brings a window to the front and gives it the keyboard, as a second start asks.
    static void bringToFront(QWidget* window);

private:
    void watchFront();

    class RunningLock;
    std::unique_ptr<RunningLock> running_;  // held while this copy runs
    QString front_;  // the file a later start touches; empty where none could be made
    QFileSystemWatcher watcher_;
    std::function<void()> raise_;
    bool handedOver_ = false;
};

} // namespace quibbler

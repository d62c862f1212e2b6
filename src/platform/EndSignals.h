#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the terminal or session going away) end
// the program the way closing its main window does: the handler only notes the signal,
// and the event loop, between two events, runs the close and ends with status 128 plus
// the signal's number. A second signal while the first is being handled ends the
// program at once.

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace quibbler {

class EndSignals final : public QObject {
    Q_OBJECT

public:
    // Takes the three signals over from here on; one object per process.
    EndSignals();
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // What a signal runs before the program ends (the main window's close).
    void setCloser(std::function<void()> closer) { closer_ = std::move(closer); }
    // Not 0 once a signal asked the program to end: the status to end with. The
    // event loop may not run yet (a signal during start-up, under a message box).
    int exitCode() const { return exitCode_; }

private:
    void received();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> closer_;
    int exitCode_ = 0;
};

} // namespace quibbler

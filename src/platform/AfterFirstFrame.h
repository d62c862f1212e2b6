#pragma once
// Start-up work that can wait until the program's first window is on the screen.
//
// The first window (the start dialog, or the main window when the dialog confirms
// itself unseen) is drawn when the display first shows it, in the event loop; work
// queued here runs right after that drawing instead of before it. Whatever is still
// queued when this object goes (no window was ever shown) runs then, so no work
// queued is ever dropped.

#include <QObject>

#include <functional>
#include <vector>

namespace quibbler {

class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame();  // watches the application's windows from now on
    ~AfterFirstFrame() override;
    AfterFirstFrame(const AfterFirstFrame&) = delete;
    AfterFirstFrame& operator=(const AfterFirstFrame&) = delete;

    // Runs the work, in the order added, once a window has been drawn.
    void add(std::function<void()> work) { work_.push_back(std::move(work)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    std::vector<std::function<void()>> work_;
};

} // namespace quibbler
